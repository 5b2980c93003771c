/*
 * Holds the parts of a trading sender that need no template: the tokens for new requests, the
 * stock detail request, the notices and the business popup. Data replies become a bare signal of
 * the CBaseDataManage singleton, whose listeners fetch the figures themselves. Successful orders
 * go to ShowResultPrompt, while refused ones go to TellOrderRefused, which picks the caller or the
 * notice. Each sender reuses its one notice window, so a new result replaces the text of the last.
 */
#include "CBaseTradeReqSend.h"

#include "BusinessPopupWnd.h"
#include "CGetTradeClientToken.h"
#include "CHttpQuoteDataCenter.h"
#include "CQuoteCenterAPI.h"
#include "CReqStockDetail.h"
#include "CRequestObj.h"
#include "CStyleConfig.h"
#include "CTradeStep.h"
#include "NoticeSupport.h"
#include "OrderPrompt.h"
#include "WidgetLog.h"

#include <QApplication>
#include <QDebug>
#include <QMetaMethod>
#include <QTimer>

CBaseTradeReqSend::CBaseTradeReqSend(QObject* parent)
    : QObject(parent)
    , m_prompt(std::make_unique<OrderPrompt>())
{
}

CBaseTradeReqSend::~CBaseTradeReqSend() = default;

std::string CBaseTradeReqSend::LoginToken()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
}

std::string CBaseTradeReqSend::TradeToken()
{
    return CGetTradeClientToken::GetInstance()->GetTradeClientToken();
}

void CBaseTradeReqSend::RequestStockDetail(QString symbol, QString exchange)
{
    // Null until the quote library runs; no sigStockDerailRsp follows such a call, so a caller
    // must not wait for one.
    CRequestObj* handicap = GetQuoteAPI()->GetTradeHandicapObj();
    if (!handicap) {
        qWarning() << "CBaseTradeReqSend: the quote library is not started; no stock detail requested";
        return;
    }
    CReqStockDetail& request = handicap->GetHttpRequest()->RequestStockDetail();
    request.m_strToken = LoginToken();
    request.m_strSymbol = symbol.toStdString();
    request.m_strExchange = exchange.toStdString();
    connect(&request, &CHttpRequest::SigReply, this, &CBaseTradeReqSend::slotStockDetail);
    request.Request();
}

void CBaseTradeReqSend::slotStockDetail()
{
    emit CBaseDataManage::GetInstance()->sigStockDerailRsp();
}

void CBaseTradeReqSend::slotPortfolIOSymbol(int nErrorCode, const std::string& szErrorMsg)
{
    // Just the transfer code is tested here: a reply that arrived with a refusing status is
    // announced too, and sigPortfolIOSymbolReply is what tells the two apart.
    if (nErrorCode != 0) {
        qCDebug(lcKestTradeFrame).noquote() << "-----slotPortfolIOSymbol=" + QString::fromStdString(szErrorMsg);
        return;
    }
    emit CBaseDataManage::GetInstance()->sigPortfolIOSymbolRsp();
}

unsigned int CBaseTradeReqSend::AnsweredRequest(unsigned int latest) const
{
    return static_cast<unsigned int>(CHttpRequest::AnsweredReqID(sender(), latest));
}

void CBaseTradeReqSend::ShowResultPrompt(bool success, QString title, QString message)
{
    const CStyleConfig* style = CStyleConfig::GetInstance();
    if (success) {
        // A placed or cancelled order shows up at once.
        CTradeStep::GetInstance()->RefreshCurStep();
        m_prompt->SetIcon(style->IconToastSuccess());
        m_prompt->SetText(title + QStringLiteral("成功"));
    } else {
        m_prompt->SetIcon(style->IconToastFail());
        m_prompt->SetText(title + QStringLiteral("失败\n") + message);
    }
    KestNotice::CentreOnWork(m_prompt.get());
    m_prompt->ShowFor(3);
}

void CBaseTradeReqSend::TellOrderRefused(const QString& title, const QString& reason)
{
    // One way or the other, so a refusal is told once. The listener gets the title with 失败 added;
    // ShowResultPrompt adds it itself and so takes the bare title.
    if (isSignalConnected(QMetaMethod::fromSignal(&CBaseTradeReqSend::sigOrderRefused)))
        emit sigOrderRefused(title + QStringLiteral("失败"), reason);
    else
        ShowResultPrompt(false, title, reason);
}

void CBaseTradeReqSend::ShowBusinessPopup()
{
    // Over the window the user works in, after the reply has been handled; the senders of
    // the trade window and of the fast-trade panel share the one question.
    QTimer::singleShot(0, qApp, [] {
        QWidget* window = QApplication::activeWindow();
        // Climbs from a dialog to the outermost window above it; with no active window the loop is
        // skipped and Ask gets null.
        while (window && window->parentWidget())
            window = window->parentWidget()->window();
        BusinessPopupWnd::Ask(window);
    });
}
