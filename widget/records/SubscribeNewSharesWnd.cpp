/*
 * Lists the IPO offers in a table and marks those the account has already applied for. A refresh
 * sends two requests, and their answers may come in either order: the offers fill m_rowKeys and
 * m_offers, the applications fill m_applied, and ShowOffers merges them into the rows on display.
 * Table row i, m_offers[i] and m_rowKeys[i] stand for the same offer, which is how a click on the
 * operation cell finds what the application dialog is to be opened for.
 */
#include "SubscribeNewSharesWnd.h"

#include "CBaseRecordView.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqIPOLists.h"
#include "CReqIPOOrders.h"
#include "CRspIPOLists.h"
#include "CRspIPOOrders.h"
#include "CSubscriptionDialog.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "MarketTables.h"
#include "NoticeSupport.h"
#include "RecordToast.h"
#include "SubscribeTexts.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"
#include "WidgetLog.h"

#include <QDateTime>
#include <QDebug>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The account's applications (type 1), one page of them, and the status of one that awaits
// its allotment.
constexpr int kApplications = 1;
// slotUpdateView asks for page 1 alone, so this caps how many applications it requests for
// marking.
constexpr int kApplicationsPage = 100;
constexpr const char* kAwaitingAllotment = "0";

// The offer table over its empty prompt.
class OfferList : public CBaseRecordView
{
public:
    explicit OfferList(QWidget* parent) : CBaseRecordView(QStringLiteral("暂无新股认购"), false, parent)
    {
        // OfferRow must give its cells in this order. The operation column is the last but one, so
        // ShowOffers and slotViewClicked find it as size() - 2: with these ten headers, column 8.
        const QStringList headers = {QStringLiteral("代码"),     QStringLiteral("股票名称"), QStringLiteral("入场费用"),
                                     QStringLiteral("认购价格"), QStringLiteral("每股手数"), QStringLiteral("截止日期"),
                                     QStringLiteral("上市日期"), QStringLiteral("是否支持融资认购"),
                                     QStringLiteral("操作"),     QString()};
        Attach(headers, new NewSharesMode(this), new NewSharesdelegateData(headers.size()),
               {{5, 195}, {7, 150}, {9, 100}});
        // The trade window shows the page before it makes it the current step, and then
        // asks for the list itself; a refresh on show would reach the page just left.
        SetRefreshOnShow(false);
    }

    using CBaseRecordView::ShowRows;
};

// Makes the ten cells of one offer. With a readable close time and "3" remaining days, the closing
// cell is the date followed by "(剩余3天)"; an unreadable time leaves the days part alone.
QStringList OfferRow(const CRspIPOLists::StElement& offer)
{
    const QString hkd = QStringLiteral(" 港元");
    QString closing = QStringLiteral("(剩余%1天)").arg(Text(offer.remaining_days));
    // A wall-clock text of the back end, read as UTC: in the machine's zone the time may not
    // exist (a summer-time gap).
    const QDateTime close =
        QDateTime::fromString(Text(offer.close_time) + QLatin1String(" Z"), QStringLiteral("yyyy-MM-dd hh:mm:ss t"));
    if (close.isValid())
        closing.prepend(close.toString(QStringLiteral("yyyy-MM-dd")));
    // A ratio of "10" gives "是"; "0" and a text that is not a whole number, an empty one included,
    // give "否".
    bool readable = false;
    const uint margin = Text(offer.max_margin_ratio).toUInt(&readable, 10);
    // The "1" in the ninth cell means the offer can be applied for: slotViewClicked accepts no
    // other value, and ShowOffers overwrites it for an offer already applied for.
    return {SubscribeCodeText(offer.product_code, offer.exchange_code),
            Text(offer.name),
            FormatLocaleNumber(Text(offer.charge), 2) + hkd,
            Text(offer.allot_price) + hkd,
            offer.qty_list.empty() ? QStringLiteral("----") : FormatLocaleNumber(Text(offer.qty_list.front().qty), 0),
            closing,
            Text(offer.app_true_listing_date),
            readable && margin != 0 ? QStringLiteral("是") : QStringLiteral("否"),
            QStringLiteral("1"),
            QString()};
}

} // namespace

QString GetStringByKey(const std::map<QString, QString>& table, const QString& key)
{
    // A lookup with find adds no entry for a missing key, which a const table could not take
    // anyway.
    const auto found = table.find(key);
    return found == table.end() ? QString() : found->second;
}

QString GetStringByKey(const MarketTextTable& table, const QString& key)
{
    return table.value(key);
}

SubscribeNewSharesWnd::SubscribeNewSharesWnd(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new OfferList(this);
    m_list->setObjectName(QStringLiteral("topWidget"));
    layout->addWidget(m_list, 4);

    QWidget* bottom = CreateSubscribeTips(this, QStringLiteral("newTitle"), QStringLiteral("newContent"));
    layout->addWidget(bottom, 1);

    connect(m_list->Table(), &QAbstractItemView::clicked, this, &SubscribeNewSharesWnd::slotViewClicked);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Suscribe_New_Refresh, this,
            &SubscribeNewSharesWnd::slotUpdateView);
}

CTradeTableView* SubscribeNewSharesWnd::Table() const
{
    return m_list->Table();
}

void SubscribeNewSharesWnd::slotUpdateView()
{
    const std::string token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqIPOLists>();
    request.token = token;
    // Each refresh connects again. Should GetRequest hand back the same object, UniqueConnection
    // keeps one answer from running the slot once per past refresh.
    connect(&request, &CHttpRequest::SigResponse, this, &SubscribeNewSharesWnd::slotIpoListsRsq, Qt::UniqueConnection);
    request.Request();

    auto& orders = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqIPOOrders>();
    // Kept so that slotIpoOrdersRsq can recognise the answer to the newest request; the next
    // refresh overwrites it.
    m_ordersId = orders.GetReqId();
    orders.token = token;
    orders.page = 1;
    orders.page_size = kApplicationsPage;
    orders.type = kApplications;
    connect(&orders, &CHttpRequest::SigResponse, this, &SubscribeNewSharesWnd::slotIpoOrdersRsq, Qt::UniqueConnection);
    orders.Request();
}

void SubscribeNewSharesWnd::slotIpoOrdersRsq(int nErrorCode, std::string message)
{
    const unsigned int answered = unsigned(CHttpRequest::AnsweredReqID(sender(), m_ordersId));
    const std::shared_ptr<CRspIPOOrders> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOOrders>().lock();
    // Taken whatever becomes of the answer: nobody else would.
    const std::vector<CRspIPOOrders::StIPOOrder> records =
        reply ? reply->GetIPOOrder(answered) : std::vector<CRspIPOOrders::StIPOOrder>();
    // The answer to an earlier refresh ends here, after its records were taken, so older
    // applications cannot replace newer ones.
    if (answered != m_ordersId)
        return;
    // Without the applications every offer stays open; the back end refuses a second one.
    if (nErrorCode != 0 || !reply || !reply->Accepted()) {
        qCDebug(lcKestRecords).noquote() << "applications for the offer list not read:" << nErrorCode
                                         << QString::fromStdString(message);
        return;
    }
    // Several applications for one offer collapse into one entry. The pair is exchange first, then
    // code, as in m_rowKeys; in another order ShowOffers would find no match.
    std::set<std::pair<std::string, std::string>> applied;
    for (const CRspIPOOrders::StIPOOrder& order : records)
        if (Text(order.status).trimmed() == QLatin1String(kAwaitingAllotment))
            applied.emplace(order.exchange_code, order.symbol);
    // With the same set the rows on display are already marked correctly, so the table is not
    // filled again.
    if (applied == m_applied)
        return;
    m_applied = std::move(applied);
    // Before the offers have come there is nothing to mark.
    if (!m_offers.isEmpty())
        ShowOffers();
}

void SubscribeNewSharesWnd::ShowOffers()
{
    // Marks a copy. m_offers keeps its "1" cells, so an offer whose application no longer awaits
    // its allotment becomes clickable again at the next merge.
    QVector<QStringList> rows = m_offers;
    const int operation = m_list->Headers().size() - 2;
    for (int i = 0; i < rows.size() && std::size_t(i) < m_rowKeys.size(); ++i)
        if (m_applied.count(m_rowKeys[std::size_t(i)]) > 0)
            rows[i][operation] = QString::fromUtf8(NewSharesdelegateData::kApplied);
    static_cast<OfferList*>(m_list)->ShowRows(rows);
}

void SubscribeNewSharesWnd::slotIpoListsRsq(int nErrorCode, std::string message)
{
    const std::shared_ptr<CRspIPOLists> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOLists>().lock();
    // Leaving before the two clears keeps m_rowKeys and m_offers in step with the rows still on
    // display.
    if (!RecordReplyAccepted(m_list, QStringLiteral("新股列表"), nErrorCode, message, reply.get(),
                             QStringLiteral("ipo_list_failure")))
        return;
    m_rowKeys.clear();
    m_offers.clear();
    // Both lists grow in the same pass, which gives them equal length and order; a click relies on
    // that.
    for (const auto& [key, offer] : reply->list) {
        m_rowKeys.emplace_back(offer.exchange_code, offer.product_code);
        m_offers.append(OfferRow(offer));
    }
    // Uses the m_applied of the last accepted applications answer, so known marks show at once
    // even if the new applications answer comes later.
    ShowOffers();
}

void SubscribeNewSharesWnd::slotViewClicked(const QModelIndex& index)
{
    const int operation = m_list->Headers().size() - 2;
    const int row = index.row();
    if (!index.isValid() || index.column() != operation || row < 0 || row >= m_list->Rows().size()
        || std::size_t(row) >= m_rowKeys.size() || m_list->Rows()[row].value(operation) != QLatin1String("1"))
        return;
    // The QPointer turns null when the dialog is deleted, and from then on a click can open a new
    // one.
    if (m_application) {
        m_application->raise();
        m_application->activateWindow();
        return;
    }
    m_application = new CSubscriptionDialog(this);
    // The keys are stored as exchange and code, while the dialog takes the code first, hence
    // second before first.
    m_application->SetSubscribeInfo(m_rowKeys[std::size_t(row)].second, m_rowKeys[std::size_t(row)].first);
    KestNotice::ShowModal(m_application);
}
