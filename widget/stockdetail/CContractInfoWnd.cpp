/*
 * Asks for the terms of a futures contract and shows them in a grid whose rows come from one
 * table. A stock detail enters through sltStockDetail; a new contract is stored and
 * RequestContract asks for its terms. A successful answer leads to FillContract, which reads the
 * reply from the reference-data registry, since the signal carries only a code and a string. A
 * repeated detail of the same contract skips the request and just refills. Symbol and mapped
 * market must be stored before the request, because both the request and the later lookup use
 * them.
 */
#include "CContractInfoWnd.h"

#include "CHttpQuoteDataCenter.h"
#include "CQuoteCenterAPI.h"
#include "CReqContract.h"
#include "CRequestObj.h"
#include "CRspContract.h"
#include "CToolTipCenter.h"
#include "CUserMngCenter.h"
#include "MarketTables.h"
#include "QuoteShowInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Contract = CRspContract::StContract;

// Ties one grid row to the contract field it shows. The pointer to member lets FillContract fill
// the rows in one loop, without a branch per field.
struct RowSpec
{
    const char* caption;
    const char* tooltip; // null: no tip button
    std::string Contract::*field;
};

// The order is the row order on screen, and kHoursRow (7) and kFirstNoticeRow (10) index into it.
// Moving or inserting an entry means changing those constants too. The row at kFirstNoticeRow must
// keep a tooltip, since FillContract uses its tip button without a null check.
const RowSpec kRows[CContractInfoWnd::kRowCount] = {
    {"所属交易所", nullptr, &Contract::market_name},
    {"币种", nullptr, &Contract::currency_type},
    {"合约标的", nullptr, &Contract::relate_stock_name},
    {"合约类型", nullptr, &Contract::type},
    {"合约规模", "指每张期货合约对应多少数量的标的资产。", &Contract::contract_unit},
    {"最小变动单位", nullptr, &Contract::min_num},
    {"一张合约价值", nullptr, &Contract::value},
    {"交易时间", nullptr, &Contract::trade_time},
    {"所在时区", nullptr, &Contract::utc},
    {"最后交易日", "指vivu允许客户进行某一期货合约交易的最后日期。", &Contract::last_sale_date},
    {"第一通知日", "指期货交易所(清算所)对到期合约予以公告的那一天。", &Contract::first_notice_date},
};

// `html` is markup already; server text is escaped before it gets here.
QString RichText(const QString& html)
{
    // The text goes in last on purpose: a "%1" or "%2" inside it is then not taken for a
    // placeholder, because no further arg() runs over the result.
    return QStringLiteral("<p style='line-height:%1px;margin:0px;'>%2</p>").arg(20).arg(html);
}

QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

CContractInfoWnd::CContractInfoWnd(QWidget* parent, CRequestObj* source)
    : QWidget(parent)
    , m_source(source)
    , m_outer(new QVBoxLayout)
    , m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("CContractInfoWnd"));
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setHorizontalSpacing(30);
    m_grid->setVerticalSpacing(10);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);

    for (int index = 0; index < kRowCount; ++index) {
        const RowSpec& spec = kRows[index];
        // The shared Row holds bare pointers; the widgets themselves belong to this panel as their
        // Qt parent, so dropping a Row deletes no widget.
        auto row = std::make_shared<Row>();
        row->caption = new QLabel(RichText(QString::fromUtf8(spec.caption)), this);
        row->caption->setObjectName(QStringLiteral("name"));
        row->caption->setTextFormat(Qt::RichText);
        row->caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->value = new QLabel(this);
        row->value->setObjectName(QStringLiteral("value"));
        row->value->setTextFormat(Qt::RichText);
        row->value->setWordWrap(true);
        row->value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (spec.tooltip) {
            row->tip = new QPushButton(this);
            row->tip->setObjectName(QStringLiteral("tip"));
            row->tip->setCursor(Qt::PointingHandCursor);
            row->tip->setFocusPolicy(Qt::NoFocus);
            row->tip->setToolTip(QString::fromUtf8(spec.tooltip));
            CToolTipCenter::GetInstance()->RegisterWidget(0, row->tip);
            auto* caption = new QHBoxLayout;
            caption->setContentsMargins(0, 0, 0, 0);
            caption->setSpacing(5);
            caption->addWidget(row->caption, 0, Qt::AlignLeft | Qt::AlignTop);
            caption->addWidget(row->tip, 0, Qt::AlignTop);
            m_grid->addLayout(caption, index, 0, Qt::AlignTop);
        } else {
            m_grid->addWidget(row->caption, index, 0, Qt::AlignTop);
        }
        m_grid->addWidget(row->value, index, 1, Qt::AlignTop);
        m_rows.emplace(index, std::move(row));
    }
    m_outer->addLayout(m_grid);
    m_outer->addStretch();
    setLayout(m_outer);

    // With neither a given source nor a quote API the panel stays unconnected, and its values stay
    // empty.
    if (!m_source) {
        if (CQuoteCenterAPI* api = GetQuoteAPI())
            m_source = api->GetHandicapObj();
    }
    if (m_source) {
        // The type has to be registered for the signal's argument to be carried over a queued
        // connection, as happens when the sender emits from another thread.
        qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
        connect(m_source, &CRequestObj::quote_signal_stock_detail, this, &CContractInfoWnd::sltStockDetail);
    }
}

CContractInfoWnd::~CContractInfoWnd() = default;

QLabel* CContractInfoWnd::Caption(int row) const
{
    const auto found = m_rows.find(row);
    return found == m_rows.end() ? nullptr : found->second->caption;
}

QLabel* CContractInfoWnd::Value(int row) const
{
    const auto found = m_rows.find(row);
    return found == m_rows.end() ? nullptr : found->second->value;
}

// Null has two meanings here: the row number is out of range, or the row has no tip button, as
// with row 0.
QPushButton* CContractInfoWnd::Tip(int row) const
{
    const auto found = m_rows.find(row);
    return found == m_rows.end() ? nullptr : found->second->tip;
}

// Takes the symbol and exchange from the detail and decides between a new request and a refill.
// The stored contract changes only for futures, so after a visit to another kind of instrument,
// returning to the same future counts as a repeat.
void CContractInfoWnd::sltStockDetail(CStockShowInfo* pShowInfo, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!pShowInfo)
        return;
    const QString symbol = QString::fromStdString(pShowInfo->m_detail.symbol);
    const QString market = QString::fromStdString(pShowInfo->m_detail.market);
    const QString mapped = ExchangeToMarket.value(market);
    if (mapped.compare(QLatin1String("FU"), Qt::CaseInsensitive) != 0)
        return; // not a future: the panel keeps what it shows
    if (symbol == m_symbol && market == m_market) {
        FillContract();
        return;
    }
    m_symbol = symbol;
    m_market = market;
    m_mappedMarket = mapped;

    const std::string futureType = pShowInfo->m_detail.future_type;
    if (futureType == "HSI" || futureType == "MHI")
        m_firstNotice = false;
    else if (futureType == "GC" || futureType == "SI")
        m_firstNotice = true;
    RequestContract();
}

// Does nothing without a source or its reference-data registry; the rows then keep their text.
void CContractInfoWnd::RequestContract()
{
    CHttpQuoteDataCenter* refData = m_source ? m_source->GetHttpRequest() : nullptr;
    if (!refData)
        return;
    CReqContract& request = refData->RequestContract();
    request.m_strToken = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.m_strSymbol = m_symbol.toStdString();
    request.m_strExchange = m_mappedMarket.toStdString();
    // Remembering the newest id is what outdates older requests: if contract A is asked for and
    // then B, A's answer carries an id that no longer matches and is dropped.
    m_pendingId = request.GetReqID();
    // Connected before Request() is called, so no answer can arrive unheard. Passing this as
    // context ends the connection when the panel is destroyed, which keeps the lambda from running
    // on a dead object.
    connect(&request, &CHttpRequest::SigResponse, this, [this, id = m_pendingId](int code, const std::string&) {
        // An answer for a contract the panel has left is not shown.
        if (id != m_pendingId)
            return;
        m_pendingId = -1;
        if (code == 0)
            FillContract();
    });
    request.Request();
}

// Writes the stored reply into the rows, and returns early with the rows untouched if there is no
// registry or no reply.
void CContractInfoWnd::FillContract()
{
    CHttpQuoteDataCenter* refData = m_source ? m_source->GetHttpRequest() : nullptr;
    // The registry hands out a weak pointer; locking it keeps the reply alive until this method
    // returns.
    const std::shared_ptr<CRspContract> reply = refData ? refData->GetContract().lock() : nullptr;
    if (!reply)
        return;
    // Looked up under the mapped market, the same value the request was sent with, not the raw
    // exchange code in m_market.
    const Contract contract = reply->GetContract(m_symbol.toStdString(), m_mappedMarket.toStdString());
    for (int index = 0; index < kRowCount; ++index) {
        QLabel* value = m_rows.at(index)->value;
        const std::string& text = contract.*(kRows[index].field);
        if (index != kHoursRow) {
            value->setText(RichText(Escaped(text)));
            continue;
        }
        // Trading hours may come as two parts joined by "###": "A###B" is shown as A above B. The
        // parts are escaped one by one before joining, so that the line break stays markup while
        // the server text does not become any.
        const QStringList parts = QString::fromStdString(text).split(QStringLiteral("###"));
        const QString contractKey = m_symbol + QLatin1Char('.') + m_mappedMarket;
        if (parts.size() == 2)
            value->setText(RichText(QStringLiteral("%1<br/>%2").arg(parts[0].toHtmlEscaped(), parts[1].toHtmlEscaped())));
        else if (contractKey != m_hoursOf)
            value->setText(RichText(Escaped(text))); // a new contract never keeps another's hours
        // Recorded after the comparison above, so the first fill for a contract still sees the
        // previous key. On later fills for the same contract, text that does not split into two
        // parts leaves the hours already shown in place.
        m_hoursOf = contractKey;
    }
    // Caption, tip and value are switched together, so that no part of the row is left standing
    // alone.
    const Row& notice = *m_rows.at(kFirstNoticeRow);
    notice.caption->setVisible(m_firstNotice);
    notice.tip->setVisible(m_firstNotice);
    notice.value->setVisible(m_firstNotice);
}
