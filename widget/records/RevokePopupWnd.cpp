/*
 * Asks for confirmation and then sends the revocation of one new-share application. The opener
 * sets symbol and exchange before showing the popup; the sure button sends the request and closes,
 * and the answer arrives later in slotReqIpoCancel. That slot reduces every outcome to success or
 * failure with a detail and hands it to ShowResult, whose notice is a separate widget because the
 * popup is no longer on screen.
 */
#include "RevokePopupWnd.h"

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqIPOCancel.h"
#include "CRspIPOCancel.h"
#include "CStyleConfig.h"
#include "CTradeStep.h"
#include "CUserMngCenter.h"
#include "OrderPrompt.h"
#include "WidgetLog.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr QSize kSize(320, 160);

} // namespace

// The prompt is made without a parent, so this class owns it and the destructor deletes it.
RevokePopupWnd::RevokePopupWnd(QWidget* parent)
    : BasePopupWnd(parent, true), m_prompt(new OrderPrompt)
{
    setWindowModality(Qt::ApplicationModal);
    setTitleWnd(QStringLiteral("温馨提示"));
    QWidget* middle = getMidWidget();
    auto* text = new QLabel(QStringLiteral("确定撤销该笔认购申请吗?"), middle);
    text->setObjectName(QStringLiteral("middContent"));
    auto* row = new QHBoxLayout(middle);
    row->addStretch();
    row->addWidget(text);
    row->addStretch();
    setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    setFixedSize(kSize);
}

RevokePopupWnd::~RevokePopupWnd()
{
    delete m_prompt;
}

// Symbol and exchange together name the application; both stay until set again, so a reused popup
// needs both set before each showing.
void RevokePopupWnd::SetExchange(const QString& exchange)
{
    m_exchange = exchange;
}

void RevokePopupWnd::SetSymbol(const QString& symbol)
{
    m_symbol = symbol;
}

void RevokePopupWnd::SltSureBtnClicked()
{
    // Only sends; the popup closes without waiting, and the answer still needs this object to
    // receive it.
    slotSendIpoRsp();
    close();
}

void RevokePopupWnd::slotSendIpoRsp()
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqIPOCancel>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    request.exchange = m_exchange.toStdString();
    request.symbol = m_symbol.toStdString();
    // Connected before sending, so that the answer cannot come before its slot is in place.
    connect(&request, &CHttpRequest::SigResponse, this, &RevokePopupWnd::slotReqIpoCancel);
    request.Request();
}

void RevokePopupWnd::slotReqIpoCancel(int nErrorCode, std::string szErrorMsg)
{
    // Stays empty unless a reply refuses the revocation; after a transport failure the notice says
    // only that it failed, and the error text goes to the log.
    QString detail;
    if (nErrorCode == 0) {
        // The lock holds the reply for the length of this block; it is null if the reply no longer
        // exists.
        const std::shared_ptr<CRspIPOCancel> reply =
            CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOCancel>().lock();
        if (reply && reply->Accepted()) {
            ShowResult(true, QStringLiteral("撤销"), QString());
            return;
        }
        if (reply)
            detail = QStringLiteral("错误码:%1 ").arg(QString::number(reply->status, 'g'))
                     + QString::fromStdString(reply->message);
    }
    qCDebug(lcKestRecords).noquote() << "-----slotReqIpoCancel_err=" + QString::fromStdString(szErrorMsg);
    ShowResult(false, QStringLiteral("撤销"), detail);
}

void RevokePopupWnd::ShowResult(bool ok, const QString& action, const QString& detail)
{
    CStyleConfig* style = CStyleConfig::GetInstance();
    if (ok) {
        // Only a success changes the account's data, so a failure triggers no refresh.
        CTradeStep::GetInstance()->RefreshAccount();
        m_prompt->SetIcon(style->IconToastSuccess());
        m_prompt->SetText(action + QStringLiteral("成功"));
    } else {
        m_prompt->SetIcon(style->IconToastFail());
        m_prompt->SetText(action + QStringLiteral("失败\n") + detail);
    }
    // Where the popup stood, closed by now.
    m_prompt->move(geometry().center() - m_prompt->rect().center());
    // Centred by the line above: a 320 by 160 popup at (100, 100) has its centre at (259, 179), so
    // a 200 by 80 prompt, centre (99, 39), goes to (160, 140).
    m_prompt->ShowFor(kNoticeSeconds);
}
