/*
 * Asks for one type of new-share applications and sorts out the answers for the tables derived
 * from it. NewRequest fills a request and notes its id; the template in the header connects the
 * derived view's slot and sends it; that slot then calls TakeRecords, which compares the answered
 * id with the noted one. Only a match without error and with an accepted reply yields records, so
 * a caller that gets nothing must leave its table alone.
 */
#include "IpoOrdersView.h"

#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "RecordToast.h"
#include "WidgetLog.h"

#include <QDebug>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

IpoOrdersView::IpoOrdersView(const QString& emptyText, const QString& title, int type, QWidget* parent)
    : CBaseRecordView(emptyText, false, parent), m_title(title), m_type(type)
{
    // The page asks for the tab shown, on its refresh signals and on a tab switch.
    SetRefreshOnShow(false);
}

CReqIPOOrders& IpoOrdersView::NewRequest()
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqIPOOrders>();
    // Noted before the request is sent, so that its answer can be told from those of earlier
    // requests.
    m_pendingId = request.GetReqId();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.page = 1;
    request.page_size = kPageSize;
    request.type = m_type;
    return request;
}

std::optional<std::vector<CRspIPOOrders::StIPOOrder>> IpoOrdersView::TakeRecords(int nErrorCode,
                                                                                  const std::string& message)
{
    // sender() names the request only while a slot it triggered is running, hence the rule to call
    // this from that slot.
    const unsigned int answered = unsigned(CHttpRequest::AnsweredReqID(sender(), m_pendingId));
    const std::shared_ptr<CRspIPOOrders> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOOrders>().lock();
    // Taken whatever becomes of the answer: nobody else would.
    std::vector<CRspIPOOrders::StIPOOrder> records =
        reply ? reply->GetIPOOrder(answered) : std::vector<CRspIPOOrders::StIPOOrder>();
    // Tested before the error code, so a late failure of an earlier request raises no toast: with
    // 6 pending, answer 5 ends here whatever it says.
    if (answered != m_pendingId)
        return std::nullopt;
    if (nErrorCode != 0) {
        qCDebug(lcKestRecords).noquote() << "-----reqIpoOrder_err=" + Text(message);
        ShowFailure(Text(message));
        return std::nullopt;
    }
    if (!reply)
        return std::nullopt;
    if (!reply->Accepted()) {
        ShowFailure(Text(reply->message));
        return std::nullopt;
    }
    return records;
}

void IpoOrdersView::ShowFailure(const QString& why)
{
    // The view is both the place and the owner of the toast, so the toast goes when the view goes.
    ShowRecordToast(this, false, m_title + QStringLiteral("查询失败\n") + why, QStringLiteral("ipo_list_failure"),
                    this);
}

QString IpoOrdersView::HkdAmount(const std::string& amount)
{
    return FormatLocaleNumber(Text(amount), 2) + QStringLiteral(" 港元");
}

QString IpoOrdersView::HkdPrice(const std::string& price)
{
    return Text(price) + QStringLiteral(" 港元");
}

QString IpoOrdersView::Quantity(const std::string& qty)
{
    return FormatLocaleNumber(Text(qty), 0);
}
