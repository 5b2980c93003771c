#include "IpoOrdersView.h"

#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "WidgetLog.h"

#include <QDebug>

namespace {

constexpr double kAcceptedStatus = 0.00001;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

IpoOrdersView::IpoOrdersView(const QString& emptyText, int type, QWidget* parent)
    : CBaseRecordView(emptyText, false, parent), m_type(type)
{
    // The page asks for the tab shown on its refresh signal; a tab switch asks nothing.
    SetRefreshOnShow(false);
}

CReqIPOOrders& IpoOrdersView::NewRequest()
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqIPOOrders>();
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
    if (nErrorCode != 0) {
        qCDebug(lcKestRecords).noquote() << "-----reqIpoOrder_err=" + Text(message);
        return std::nullopt;
    }
    const std::shared_ptr<CRspIPOOrders> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOOrders>().lock();
    if (!reply || !(reply->status < kAcceptedStatus))
        return std::nullopt;
    return reply->GetIPOOrder(m_pendingId);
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
