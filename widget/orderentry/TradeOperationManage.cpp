/*
 * Listens to the static and price records of the quote library's trade-handicap object and keeps
 * the lot size, name, minimum change and last price of the current trade instrument. A record
 * first passes the check for the current instrument, is parsed by a static reader, is stored
 * through QuoteOfCurrent and only then announced by signal; KnownQuote serves the same stored
 * figures to a caller that comes later. The stored key and quote are replaced together, so figures
 * of two instruments never mix. The remaining functions hold no state: they turn prices into whole
 * units before any grid arithmetic, build warning texts and queue usage events.
 */
#include "TradeOperationManage.h"

#include "CFollowQuoteObj.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CurrentTradeInstrument.h"
#include "MarketTables.h"
#include "QuoteShowInfo.h"
#include "TradeDefinitions.h"

#include <QLocale>
#include <QtDebug>

#include <climits>
#include <cmath>

namespace {

const QString kFutures = QStringLiteral("FU");

// Integer division rounding toward minus infinity, so that a value drops to the grid at
// or below it whatever its sign.
qint64 FloorDiv(qint64 value, qint64 step)
{
    const qint64 quotient = value / step;
    // C++ division cuts towards zero, so with a remainder and differing signs the quotient is one
    // too high: -250 / 100 gives -2, corrected here to -3.
    return (value % step != 0 && (value < 0) != (step < 0)) ? quotient - 1 : quotient;
}

// A tick in its shortest general form ("0.01", "5").
QString TickText(double tick)
{
    // The C locale keeps the point as decimal sign whatever the user's settings, and the shortest
    // form prints just the digits needed to read the same double back.
    return QLocale::c().toString(tick, 'g', QLocale::FloatingPointShortest);
}

// Three fixed decimals: a finer price is rounded for display only, so 1.23456 reads 1.235 in a
// warning.
QString PriceText(double price)
{
    return QString::number(price, 'f', 3);
}

// Each text that opens with this paragraph must close it in its last piece: the two tick texts do
// so through kTickClosing, the others in their own final literal.
const char* const kParagraph = "<p style='line-height:22px;font-size:14px;'>";
const char* const kTickClosing = "可能无法提交至交易所，建议修改成最小单位的整数倍后再次提交。</p>";

QString FractionText(int fraction)
{
    switch (fraction) {
    case 1: return QStringLiteral("全仓");
    case 2: return QStringLiteral("1/2");
    case 3: return QStringLiteral("1/3");
    case 4: return QStringLiteral("1/4");
    // 0, a quantity typed by hand, ends here, and so does a value outside 1 to 4.
    default: return QStringLiteral("手动填写");
    }
}

QString PriceTypeText(int orderTypeCode)
{
    switch (orderTypeCode) {
    case 2:
    case 3:
    case 8:
    case 9: return QStringLiteral("市价");
    case 6: return QStringLiteral("增强限价");
    case 7:
    case 11: return QStringLiteral("竞价限价");
    // Codes from 1 to 13 without a case of their own, such as 1 or 10, count as limit orders; a
    // code outside that range gives an empty text.
    default: return orderTypeCode >= 1 && orderTypeCode <= 13 ? QStringLiteral("限价") : QString();
    }
}

void QueueTradeEvent(const QString& contract, const char* typeKey, const QString& type, int fraction,
                     const QString& side)
{
    CSerializeDataToJson data;
    data.AddValue("contract", contract);
    data.AddValue(typeKey, type);
    data.AddValue("hand_num", FractionText(fraction));
    data.AddValue("turnover_type", side);
    CSensorsDataManager::GetInstance()->AddEvent("trade", data);
}

} // namespace

TradeOperationManage::TradeOperationManage()
{
    // Finds nothing to connect while the quote library is not initialised; GetInstance then tries
    // again on each use.
    FollowTradeHandicap();
    // Whether this runs before or after the trade-handicap object hands out the new
    // instrument's cached records, what is kept afterwards is the new instrument's.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Change_Trade_Instrument, this,
            &TradeOperationManage::ForgetOtherInstrument);
}

TradeOperationManage::TradeQuote TradeOperationManage::KnownQuote(const instrument_key& key) const
{
    // Returned by value, so later records do not alter what the caller holds. Another key gets
    // empty optionals and an empty name, not the stored instrument's figures.
    return IsSameTradeInstrument(m_quoteKey, key) ? m_quote : TradeQuote();
}

void TradeOperationManage::ForgetOtherInstrument(const instrument_key& key)
{
    if (!IsSameTradeInstrument(m_quoteKey, key)) {
        m_quoteKey = instrument_key();
        m_quote = TradeQuote();
    }
}

TradeOperationManage::TradeQuote& TradeOperationManage::QuoteOfCurrent()
{
    const instrument_key& current = CGlobalVar::GetInstance()->GetCurTradeInstrument();
    // The first record of a new instrument may arrive before ForgetOtherInstrument has run.
    // Starting afresh here keeps an old last price from being paired with the new lot size.
    if (!IsSameTradeInstrument(m_quoteKey, current)) {
        m_quoteKey = current;
        m_quote = TradeQuote();
    }
    return m_quote;
}

TradeOperationManage* TradeOperationManage::GetInstance()
{
    // Lives until the process ends, as the quote library's objects it listens to.
    static TradeOperationManage* const instance = new TradeOperationManage;
    instance->FollowTradeHandicap();
    return instance;
}

void TradeOperationManage::FollowTradeHandicap()
{
    // The QPointer turns null when the source is destroyed, so a later call looks it up again.
    // While it lives, returning here prevents a second connection, which would deliver each record
    // twice.
    if (m_source)
        return;
    CRequestObj* source = GetQuoteAPI()->GetTradeHandicapObj();
    if (!source)
        return; // the quote library is not initialised yet; asked again on the next use
    m_source = source;
    // Direct: the records belong to the quote library and are valid only while their
    // signal is delivered.
    m_staticConnection =
        connect(source, SIGNAL(quote_signal_static(CStaticShowInfo*, VornQtQuoteDataCenterCommonInfo)), this,
                SLOT(SlotgetHandNum(CStaticShowInfo*, VornQtQuoteDataCenterCommonInfo)), Qt::DirectConnection);
    m_dynaConnection =
        connect(source, SIGNAL(quote_signal_dyna(CDynaShowInfo*, VornQtQuoteDataCenterCommonInfo)), this,
                SLOT(SlotgetLastPrice(CDynaShowInfo*, VornQtQuoteDataCenterCommonInfo)), Qt::DirectConnection);
    // The SIGNAL/SLOT text form is matched at run time, so a signature that no longer fits shows
    // up here and not when compiling.
    if (!m_staticConnection || !m_dynaConnection)
        qWarning("TradeOperationManage: cannot follow the trade-handicap object's quotes");
    // The rules are made with the first order panel, perhaps after the trade instrument's
    // static data was handed out, which comes once: its lot is served again.
    if (auto* follower = qobject_cast<CFollowQuoteObj*>(source))
        follower->ServeAgain();
}

bool TradeOperationManage::ReadStaticQuote(const CStaticShowInfo& info, TradeQuote* quote)
{
    const auto& items = info.m_items;
    const QString market = ExchangeToTradeMarket.value(items[CStaticShowInfo::EXCHANGE].text.toUpper());
    // Leaves before the first write, so the caller's quote is untouched for an exchange without a
    // trade market.
    if (market.isEmpty())
        return false;
    bool ok = false;
    int lotSize = items[CStaticShowInfo::LOT_SIZE].text.toInt(&ok, 10);
    if (!ok)
        lotSize = 0;
    if (lotSize < 1)
        lotSize = market == kFutures ? 1 : 100;
    quote->lotSize = lotSize;
    quote->name = items[CStaticShowInfo::NAME].text;
    if (market == kFutures) {
        const double minChange = items[CStaticShowInfo::MIN_PRICE_CHANGE].text.toDouble(&ok);
        // An unreadable minimum change becomes 0.0 and not an empty value, so a futures record
        // still causes sigMinPriceChange and the receiver can choose a fallback, as
        // TradeOperationST does. For other markets the field stays empty.
        quote->minPriceChange = ok && std::isfinite(minChange) ? minChange : 0.0;
    }
    return true;
}

std::optional<double> TradeOperationManage::ReadLastPrice(const CDynaShowInfo& info)
{
    // "--" stands for no price yet: it must not become a price of 0.
    bool ok = false;
    const double lastPrice = info.m_items[CDynaShowInfo::LAST_PRICE].text.toDouble(&ok);
    if (!ok || !std::isfinite(lastPrice))
        return std::nullopt;
    return lastPrice;
}

void TradeOperationManage::SlotgetHandNum(CStaticShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo)
{
    // QuoteOfCurrent files whatever it is given under the current instrument's key, so a record of
    // another instrument has to be turned away before that.
    if (!pShowInfo || !IsCurrentTradeInstrument(commonInfo))
        return;
    TradeQuote read;
    if (!ReadStaticQuote(*pShowInfo, &read))
        return;
    TradeQuote& quote = QuoteOfCurrent();
    // Copied field by field: assigning the whole record would wipe the last price, which a static
    // record does not carry.
    quote.lotSize = read.lotSize;
    quote.name = read.name;
    if (read.minPriceChange)
        quote.minPriceChange = read.minPriceChange;
    const TradeQuote known = quote; // a receiver may change the trade instrument
    // The lot size always has a value here, because ReadStaticQuote sets it whenever it returns
    // true.
    emit sigLotSize(*known.lotSize, known.name);
    if (known.minPriceChange)
        emit sigMinPriceChange(*known.minPriceChange);
}

void TradeOperationManage::SlotgetLastPrice(CDynaShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo)
{
    // An instrument without a trade market is not traded: its price serves no panel.
    if (!pShowInfo || !IsCurrentTradeInstrument(commonInfo)
        || !ExchangeToTradeMarket.contains(QString::fromStdString(commonInfo.exchange).toUpper()))
        return;
    if (const std::optional<double> lastPrice = ReadLastPrice(*pShowInfo)) {
        // Stored before the signal, so a receiver that calls KnownQuote already finds this price.
        // A snapshot without a readable price leaves the earlier one in place.
        QuoteOfCurrent().lastPrice = *lastPrice;
        emit sigLastPrice(*lastPrice);
    }
}

void TradeOperationManage::GetPriceTick(double price, double* downTick, double* upTick, const QString& market)
{
    // The caller must give both outputs a starting value, since they are not written when this
    // returns early.
    if (!downTick || !upTick || !std::isfinite(price) || PriceSpreadTable.count(market) == 0)
        return;
    const QPair<double, double> ticks = GetSpreadTicks(market, price);
    *downTick = ticks.first;
    *upTick = ticks.second;
}

bool TradeOperationManage::StepPrice(double price, double tick, int direction, double* result)
{
    qint64 priceUnits = 0;
    qint64 tickUnits = 0;
    if (!result || !PriceToUnits(price, &priceUnits) || !PriceToUnits(tick, &tickUnits) || tickUnits <= 0)
        return false;
    if (direction != 0 && direction != 1)
        return *result >= 0;
    // With price 10.005 and tick 0.01 the units are 100050 and 100, so the floor is 1000 steps;
    // 999 steps give 9.99 and 1001 give 10.01. Going down from an off-grid price therefore passes
    // over 10.00.
    const qint64 steps = FloorDiv(priceUnits, tickUnits) + (direction == 1 ? 1 : -1);
    *result = double(steps * tickUnits) / double(kPriceUnitsPerOne);
    // A step below zero is written all the same: down from 0 with tick 0.01 leaves -0.01 and
    // returns false, so the return value must be checked before the result is used.
    return *result >= 0;
}

double TradeOperationManage::NearestOnTick(double price, double tick)
{
    qint64 priceUnits = 0;
    qint64 tickUnits = 0;
    if (!PriceToUnits(price, &priceUnits) || !PriceToUnits(tick, &tickUnits) || tickUnits <= 0)
        return price;
    const qint64 below = FloorDiv(priceUnits, tickUnits) * tickUnits;
    // A price halfway between goes up: 10.005 with tick 0.01 has 50 units on either side and
    // becomes 10.01, while 10.004 becomes 10.00.
    const qint64 nearest = priceUnits - below >= tickUnits - (priceUnits - below) ? below + tickUnits : below;
    return double(nearest) / double(kPriceUnitsPerOne);
}

double TradeOperationManage::OnTickToward(double price, double tick, bool buy)
{
    qint64 priceUnits = 0;
    qint64 tickUnits = 0;
    if (!PriceToUnits(price, &priceUnits) || !PriceToUnits(tick, &tickUnits) || tickUnits <= 0)
        return price;
    const qint64 below = FloorDiv(priceUnits, tickUnits) * tickUnits;
    // With tick 0.01, 10.004 becomes 10.01 for a buy and 10.00 for a sell.
    const qint64 onTick = buy && below != priceUnits ? below + tickUnits : below;
    return double(onTick) / double(kPriceUnitsPerOne);
}

bool TradeOperationManage::StepQuantity(int quantity, int lot, int direction, int* result)
{
    if (!result || lot < 1)
        return false;
    if (direction != 0 && direction != 1)
        return *result >= 0;
    // Computed in 64 bits, so that a quantity near the limit of int cannot overflow before the
    // range test below. Stepping down from 0 with lot 100 writes -100 and returns false.
    const qint64 stepped = (FloorDiv(quantity, lot) + (direction == 1 ? 1 : -1)) * qint64(lot);
    if (stepped > INT_MAX || stepped < INT_MIN)
        return false;
    *result = int(stepped);
    return stepped >= 0;
}

TradeOperationManage::ECheckResult TradeOperationManage::CheckTickSize(double price, double tick)
{
    qint64 priceUnits = 0;
    qint64 tickUnits = 0;
    if (!PriceToUnits(price, &priceUnits) || !PriceToUnits(tick, &tickUnits) || priceUnits < 0 || tickUnits <= 0)
        return Check_Refused;
    // Whole units make the remainder exact: 0.3 with tick 0.1 is 3000 % 1000 = 0, where a
    // remainder of the doubles would not be 0. 10.005 with tick 0.01 leaves 50 and warns.
    return priceUnits % tickUnits == 0 ? Check_Ok : Check_Warn;
}

TradeOperationManage::ECheckResult TradeOperationManage::CheckLotSize(int quantity, int lot)
{
    // Also keeps the remainder below from dividing by zero.
    if (lot < 1)
        return Check_Refused;
    return quantity % lot == 0 ? Check_Ok : Check_Warn;
}

QString TradeOperationManage::LotSizeWarningText(const QString& name, const QString& code, int lotSize, int quantity)
{
    // Each arg call belongs to the literal directly before it and fills the lowest marker left
    // there, which is why the second literal can start at %3. Name and code go in with one call,
    // so a "%2" inside a name is not taken for a marker.
    return QString::fromUtf8(kParagraph) + QStringLiteral("%1(%2)的每手股数为").arg(name.toHtmlEscaped(), code.toHtmlEscaped())
        + QStringLiteral("<span style='color:#FC4430;'> %3 </span>股，您填写的<span style='color:#FC4430;'> %4 </span>")
              .arg(lotSize)
              .arg(quantity)
        + QStringLiteral("股可能无法提交至交易所，建议修改成每手股数的整数倍后再次提交。</p>");
}

QString TradeOperationManage::TickSizeWarningText(const QString& name, const QString& code, double tick, double price)
{
    return QString::fromUtf8(kParagraph)
        + QStringLiteral("%1(%2)的委托价格最小单位为").arg(name.toHtmlEscaped(), code.toHtmlEscaped())
        + QStringLiteral("<span style='color:#FC4430;'> %3 </span>，您填写的<span style='color:#FC4430;'> %4 </span>")
              .arg(TickText(tick), PriceText(price))
        + QString::fromUtf8(kTickClosing);
}

QString TradeOperationManage::StopTickSizeWarningText(const QString& priceKind, const QString& name,
                                                      const QString& code, double tick, double price)
{
    // Escaped once because it is inserted twice, as %3 and as %5.
    const QString kind = priceKind.toHtmlEscaped();
    return QString::fromUtf8(kParagraph)
        + QStringLiteral("%1(%2)的%3委托价格最小单位为").arg(name.toHtmlEscaped(), code.toHtmlEscaped(), kind)
        + QStringLiteral("<span style='color:#FC4430;'> %4 </span>，您填写的%5委托价<span style='color:#FC4430;'> %6 </span>")
              .arg(TickText(tick), kind, PriceText(price))
        + QString::fromUtf8(kTickClosing);
}

QString TradeOperationManage::PositionChangeText(int currentQuantity, int newQuantity)
{
    // Zero is labelled as long; a change from -100 to 200 reads -100(做空) and 200(做多).
    const auto direction = [](int quantity) { return quantity >= 0 ? QStringLiteral("做多") : QStringLiteral("做空"); };
    return QString::fromUtf8(kParagraph) + QStringLiteral("若该委托与该产品排队中的其他委托全部成交，会导致持仓数量由")
        + QStringLiteral("<span style='color:#FC4430;'>%1(%2)</span>变成<span style='color:#FC4430;'>%3(%4)</span>")
              .arg(QString::number(currentQuantity), direction(currentQuantity), QString::number(newQuantity),
                   direction(newQuantity))
        + QStringLiteral("，请返回修改。</p>");
}

QString TradeOperationManage::ExpandVolumeText(const QString& volume)
{
    int shift = 0;
    // Only capital letters count as units: "2.5k" comes back as it is.
    if (volume.endsWith(QLatin1Char('K')))
        shift = 3;
    else if (volume.endsWith(QLatin1Char('M')))
        shift = 6;
    else
        return volume;
    // Decimal digits moved by the unit's power of ten: exact, unlike a float product.
    const QString number = volume.left(volume.size() - 1);
    const int point = number.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    const auto allDigits = [](const QString& text) {
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    };
    // Turns away "K", "2.K", "-1K" and "1,2K", but lets ".5K" through, which gives 500.
    if ((whole.isEmpty() && fraction.isEmpty()) || (point >= 0 && fraction.isEmpty()) || !allDigits(whole)
        || !allDigits(fraction))
        return volume;
    // The fraction is cut or padded to the unit's length: "2.5K" joins "2" and "500", and
    // "1.2345K" joins "1" and "234".
    QString digits = whole + fraction.left(shift).leftJustified(shift, QLatin1Char('0'));
    // Leading zeros must not count towards the digit limit; one digit is kept, so "0.000K" gives
    // "0".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    constexpr int kMostDigits = 18; // stays within a 64-bit integer after rounding
    if (digits.size() > kMostDigits)
        return volume;
    qulonglong value = digits.toULongLong();
    // The first digit cut off decides the rounding: in "1.2345K" it is 5, so 1234 becomes 1235.
    if (fraction.size() > shift && fraction.at(shift) >= QLatin1Char('5'))
        ++value;
    return QString::number(value);
}

void TradeOperationManage::ReportOrderClick(const QString& contract, int orderTypeCode, int fraction,
                                            const QString& side)
{
    QueueTradeEvent(contract, "price_type", PriceTypeText(orderTypeCode), fraction, side);
}

void TradeOperationManage::ReportStopOrderClick(const QString& contract, const QString& orderType, int fraction,
                                                const QString& side)
{
    // The order type is passed on as the caller wrote it, under a key of its own, whereas
    // ReportOrderClick derives its text from a code.
    QueueTradeEvent(contract, "order_type", orderType, fraction, side);
}
