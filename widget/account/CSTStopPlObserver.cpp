#include "CSTStopPlObserver.h"

#include "CGlobalSignal.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CQuoteCenterAPI.h"
#include "CReqPortfolioSymbolST.h"
#include "CRequestObj.h"
#include "CRspPortfolioSymbolST.h"
#include "CHkCode.h"
#include "CUserMngCenter.h"
#include "CurrentTradeInstrument.h"
#include "DelayRequest.h"
#include "GlobalSignalTypes.h"
#include "MarketTables.h"
#include "QuoteShowInfo.h"
#include "TradeDefinitions.h"
#include "TradeOperationManage.h"
#include "TradeQuoteFollower.h"
#include "TradeTextTables.h"
#include "TradeWarningWnd.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <cmath>

namespace {

const QString kFutures = QStringLiteral("FU");

// A number of a record or a position, in the C locale; nothing for a text that is none.
bool ReadNumber(const QString& text, double* value)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

} // namespace

// One warning per reply however many panels trade its instrument, made after the reply's
// signal has been delivered, never inside it; a later reply raises the warning still open.
void CSTStopPlObserver::WarnNotTradable()
{
    if (m_warningDue)
        return;
    m_warningDue = true;
    QTimer::singleShot(0, this, [this] {
        m_warningDue = false;
        if (!m_notTradableWarning) {
            m_notTradableWarning = new TradeWarningWnd(nullptr);
            m_notTradableWarning->setAttribute(Qt::WA_DeleteOnClose);
        }
        m_notTradableWarning->show();
        m_notTradableWarning->raise();
    });
}

CSTStopPlObserver::CSTStopPlObserver(QObject* parent)
    : CBaseTradeObserver(0, parent), m_recordQuotes(new TradeQuoteFollower(this))
{
    qRegisterMetaType<SStopProfitLoss>("SStopProfitLoss");
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    m_payload = QVariant::fromValue(SStopProfitLoss());
    // The rules keep the trade instrument's quotes from now on (TakeKnownQuote).
    TradeOperationManage::GetInstance();

    if (CRequestObj* handicap = GetQuoteAPI()->GetTradeHandicapObj()) {
        // Direct: the records belong to the quote library and are valid only while their
        // signal is delivered.
        const bool followed =
            connect(handicap, SIGNAL(quote_signal_static(CStaticShowInfo*, VornQtQuoteDataCenterCommonInfo)), this,
                    SLOT(sltTradeStatic(CStaticShowInfo*, VornQtQuoteDataCenterCommonInfo)), Qt::DirectConnection)
            && connect(handicap, SIGNAL(quote_signal_dyna(CDynaShowInfo*, VornQtQuoteDataCenterCommonInfo)), this,
                       SLOT(sltTradeDyna(CDynaShowInfo*, VornQtQuoteDataCenterCommonInfo)), Qt::DirectConnection);
        if (!followed)
            qWarning("CSTStopPlObserver: cannot follow the trade-handicap object's quotes");
    }
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradePositionInfo, this,
            &CSTStopPlObserver::sltUpdatePositionInfo);
    FollowRecordQuotes();
}

// The fast-trade window chooses positions it trades in a host of its own: the trade
// instrument's quotes may never be of the record's instrument.
void CSTStopPlObserver::FollowRecordQuotes()
{
    connect(m_recordQuotes, &TradeQuoteFollower::sigLotSize, this, [this](int lotSize, const QString&) {
        if (RecordFollowed())
            Record().lotSize = lotSize;
    });
    connect(m_recordQuotes, &TradeQuoteFollower::sigMinPriceChange, this, [this](double tick) {
        SStopProfitLoss& record = Record();
        if (RecordFollowed() && record.market == kFutures)
            record.takeProfitStep = record.stopLossStep = record.triggerStep = {tick, tick};
    });
    connect(m_recordQuotes, &TradeQuoteFollower::sigLastPrice, this, [this](double lastPrice) {
        if (RecordFollowed())
            Record().lastPrice = lastPrice;
    });
}

bool CSTStopPlObserver::RecordFollowed() const
{
    const SStopProfitLoss* record = PayloadAs<SStopProfitLoss>();
    return record && IsSameTradeInstrument(instrument_key(record->exchange, record->code), m_recordQuotes->Key());
}

CSTStopPlObserver::~CSTStopPlObserver() = default;

SStopProfitLoss& CSTStopPlObserver::Record()
{
    // Stored by the constructor and never replaced, so always of this type.
    return *PayloadAs<SStopProfitLoss>();
}

void CSTStopPlObserver::ResetData()
{
    Record() = SStopProfitLoss();
    m_recordQuotes->Follow(instrument_key());
}

void CSTStopPlObserver::RequestPosition(const instrument_key& key, int kind, bool tip)
{
    m_instrumentKind = kind;
    m_tipRequested = tip;
    const QString market = ExchangeToTradeMarket.value(key.exchange.toUpper());
    // What the back end said before no longer holds: an order may have gone since.
    m_ordersOf.remove(OrdersKey(market, key.code));
    const std::string token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    // A panel's figures or a chosen row's reminder wait on it: ahead of the lists' refreshes.
    // Every panel asks again on each order and cancel; one question per instrument waits.
    auto& request = DelayRequest::getInstance()->queueOnce<CReqPortfolioSymbolST>(
        DelayRequest::Lane::Instrument, {QString::fromStdString(token), key.code, market},
        [&]() -> CReqPortfolioSymbolST& {
            auto& made = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqPortfolioSymbolST>();
            made.token = token;
            made.symbol = key.code.toStdString();
            made.exchange = market.toStdString();
            return made;
        });
    connect(&request, &CHttpRequest::SigResponse, this, &CSTStopPlObserver::sltPortfolIOSymbol, Qt::UniqueConnection);
}

void CSTStopPlObserver::sltPortfolIOSymbol(int nErrorCode, const std::string&)
{
    if (nErrorCode != 0)
        return;
    const auto reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspPortfolioSymbolST>().lock();
    if (!reply || !reply->Accepted())
        return;
    const CRspPortfolioSymbolST::StPortfolIOSymbolST record =
        reply->GetStPortfolIOSymbolST(reply->symbol, reply->exchange);
    m_pendingOrder = record.has_pending_order == "1";
    m_cfdPendingOrder = record.has_cfd_pending_order == "1";
    m_stopLimit = record.has_stop_limit == "1";
    m_cfdStopLimit = record.has_cfd_stop_limit == "1";
    m_ordersOf.insert(OrdersKey(QString::fromStdString(reply->exchange), QString::fromStdString(reply->symbol)),
                      {m_pendingOrder, m_cfdPendingOrder, m_stopLimit, m_cfdStopLimit});
    // The panels that trade the instrument tell whether the account cannot (WarnNotTradable).
    emit CGlobalSignal::GetInstance()->Signal_PortfolIOSymbolST();
    if (m_tipRequested) {
        m_tipRequested = false;
        emit CGlobalSignal::GetInstance()->Signal_OrderAddTip();
    }
}

bool CSTStopPlObserver::HasPendingOrder()
{
    return m_instrumentKind == 1 ? m_cfdPendingOrder : m_pendingOrder;
}

bool CSTStopPlObserver::HasStopLimit()
{
    return m_instrumentKind == 1 ? m_cfdStopLimit : m_stopLimit;
}

std::optional<bool> CSTStopPlObserver::HasOrdersOf(const instrument_key& key, int kind)
{
    const auto found =
        m_ordersOf.constFind(OrdersKey(ExchangeToTradeMarket.value(key.exchange.toUpper()), key.code));
    if (found == m_ordersOf.constEnd())
        return std::nullopt;
    return kind == 1 ? found->cfdPending || found->cfdStopLimit : found->pending || found->stopLimit;
}

std::optional<bool> CSTStopPlObserver::HasStopLimitOf(const instrument_key& key, int kind)
{
    const auto found =
        m_ordersOf.constFind(OrdersKey(ExchangeToTradeMarket.value(key.exchange.toUpper()), key.code));
    if (found == m_ordersOf.constEnd())
        return std::nullopt;
    return kind == 1 ? found->cfdStopLimit : found->stopLimit;
}

QString CSTStopPlObserver::OrdersKey(const QString& tradeMarket, const QString& code)
{
    // "0700" and "00700" are one Hong Kong instrument.
    return tradeMarket + QLatin1Char('/')
           + (tradeMarket == QLatin1String("HKEX") ? CHkCode::ToTradeCode(code) : code);
}

bool CSTStopPlObserver::IsOwnInstrument(const VornQtQuoteDataCenterCommonInfo& common)
{
    SStopProfitLoss& record = Record();
    if (record.code.isEmpty())
        return IsCurrentTradeInstrument(common);
    return IsSameTradeInstrument(
        instrument_key(QString::fromStdString(common.exchange), QString::fromStdString(common.code)),
        instrument_key(record.exchange, record.code));
}

void CSTStopPlObserver::sltTradeStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    // A late record of the previous instrument sets nothing.
    if (!info || !IsOwnInstrument(common))
        return;
    const auto& items = info->m_items;
    SStopProfitLoss& record = Record();
    const QString market = ExchangeToTradeMarket.value(items[CStaticShowInfo::EXCHANGE].text.toUpper());
    bool ok = false;
    const int lotSize = items[CStaticShowInfo::LOT_SIZE].text.toInt(&ok);
    record.lotSize = ok && lotSize > 0 ? lotSize : (market == kFutures ? 1 : 100);
    if (market == kFutures) {
        // Futures step by the contract's tick, whatever the price.
        double tick = 0;
        if (!ReadNumber(items[CStaticShowInfo::MIN_PRICE_CHANGE].text, &tick))
            tick = 0;
        record.takeProfitStep = record.stopLossStep = record.triggerStep = {tick, tick};
    }
}

void CSTStopPlObserver::sltTradeDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    // "--" stands for no price yet: it must not become a price of 0.
    double last = 0;
    if (info && IsOwnInstrument(common) && ReadNumber(info->m_items[CDynaShowInfo::LAST_PRICE].text, &last))
        Record().lastPrice = last;
}

// A new position's instrument: nothing of the earlier one's lot and price stays, and what
// arrived of its own quotes before the position (while its records were not yet this
// record's) is taken now.
void CSTStopPlObserver::TakeKnownQuote(const instrument_key& key)
{
    SStopProfitLoss& record = Record();
    const SStopProfitLoss start;
    record.lotSize = start.lotSize;
    record.lastPrice = start.lastPrice;
    // The record's own subscription knows better than the trade instrument's, when both do.
    for (const TradeOperationManage::TradeQuote& known :
         {TradeOperationManage::GetInstance()->KnownQuote(key), m_recordQuotes->Known(key)}) {
        if (known.lotSize)
            record.lotSize = *known.lotSize;
        if (known.minPriceChange && record.market == kFutures)
            record.takeProfitStep = record.stopLossStep = record.triggerStep = {*known.minPriceChange,
                                                                                *known.minPriceChange};
        if (known.lastPrice)
            record.lastPrice = *known.lastPrice;
    }
}

void CSTStopPlObserver::TakePositionInfo(const instrument_key& key, const PostionInfo& position)
{
    sltUpdatePositionInfo(key, position);
}

void CSTStopPlObserver::sltUpdatePositionInfo(const instrument_key& key, const PostionInfo& position)
{
    SStopProfitLoss& record = Record();
    const bool another = !IsSameTradeInstrument(key, instrument_key(record.exchange, record.code));
    record.exchange = key.exchange;
    record.code = key.code;
    record.market = ExchangeToTradeMarket.value(key.exchange.toUpper());
    if (another) {
        m_recordQuotes->Follow(key);
        TakeKnownQuote(key);
    }

    // The order's instrument id keeps the four-digit Hong Kong form with one "0" in front.
    QString code = key.code;
    if (key.exchange.toUpper() == QLatin1String("HKSE") && code.size() < 5)
        code.prepend(QLatin1Char('0'));
    record.instrumentId = QStringLiteral("%1.%2").arg(code, record.market);
    record.instrumentName = position.name;
    record.marketName = TradeMarketNames.value(record.market);
    record.assetTypeName = GetMapValue(AssetTypeNames, position.assetType);
    record.assetType = GetMapValue(AssetTypeKeys, position.assetType);
    record.productCode = position.futureType;

    // A long position is closed by selling, a short one by buying.
    bool whole = false;
    const qlonglong signedQuantity = position.quantity.toLongLong(&whole);
    record.side = whole && signedQuantity < 0 ? 0 : 1;
    record.sideName = record.side == 1 ? QStringLiteral("卖出") : QStringLiteral("买入");
    record.positionQuantity = position.quantity;
    double quantity = 0;
    if (!ReadNumber(position.quantity, &quantity))
        quantity = 0;
    // Every digit reaches the order: no rounding to a few significant digits.
    record.quantity = QString::number(std::abs(quantity), 'f', QLocale::FloatingPointShortest);

    record.contractSizeText =
        QStringLiteral("%1%2").arg(position.contractUnit, GetMapValue(FuturesContractUnits, record.productCode));
    double multiplier = 0;
    record.contractMultiplier = ReadNumber(position.contractUnit, &multiplier) ? multiplier : 0;
    record.positionCost = position.cost;
    NotifyPanels();
}

void CSTStopPlObserver::SetValidity(int validity)
{
    SStopProfitLoss& record = Record();
    record.validity = validity;
    record.validityKey = GetMapValue(ValidityKeys, validity);
    record.validityName = GetMapValue(ValidityNames, validity);
    NotifyPanels();
}

void CSTStopPlObserver::SetStopType(int stopType)
{
    SStopProfitLoss& record = Record();
    record.stopType = stopType;
    record.stopTypeKey = GetMapValue(StopOrderTypeKeys, stopType);
    NotifyPanels();
}

void CSTStopPlObserver::SetQuantity(const QString& quantity)
{
    Record().quantity = quantity;
    NotifyPanels();
}

void CSTStopPlObserver::SetProfitEntrustPrice(const QString& price)
{
    SetPrice(&SStopProfitLoss::takeProfitPrice, &SStopProfitLoss::takeProfitStep, price);
}

void CSTStopPlObserver::SetLossEntrustPrice(const QString& price)
{
    SetPrice(&SStopProfitLoss::stopLossPrice, &SStopProfitLoss::stopLossStep, price);
}

void CSTStopPlObserver::SetLossTriggerPrice(const QString& price)
{
    SetPrice(&SStopProfitLoss::stopLossTriggerPrice, &SStopProfitLoss::triggerStep, price);
}

void CSTStopPlObserver::SetPrice(QString SStopProfitLoss::*price, QPair<double, double> SStopProfitLoss::*step,
                                 const QString& text)
{
    SStopProfitLoss& record = Record();
    record.*price = text;
    // Futures keep the contract's tick from the static record.
    if (record.market != kFutures) {
        double value = 0;
        record.*step = FindPriceStep(ReadNumber(text, &value) ? value : 0);
    }
    NotifyPanels();
}
