#pragma once

#include "CBaseDataManage.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CUserMngCenter.h"
#include "DelayRequest.h"
#include "OrderAdd.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class OrderPrompt;

// The road from the GUI to one trading back end: each operation takes a fresh request of
// the trade center, fills it with the current broker's login token (and the trade token
// where it changes something) and the caller's values, and sends it; the reply slots show
// a 3-second result notice or hand the records to CBaseDataManage. One sender per back
// end derives from this; callers take theirs from the order registry by account kind.
//
// A reply succeeds when the transfer reported code 0, the reply object of its class
// exists and its status is 0 (`CHttpResponse::Accepted`). Statuses that mean an invalid login token never
// reach the senders (the main window answers them). Nothing here logs a form or a token.
// GUI thread only.
class KESTWIDGET_EXPORT CBaseTradeReqSend : public QObject
{
    Q_OBJECT

public:
    explicit CBaseTradeReqSend(QObject* parent = nullptr);
    ~CBaseTradeReqSend() override;

    // Prices are the decimals the user gave; a price the request cannot carry exactly
    // (more than its decimals, not finite) is not sent, and the order fails.
    virtual void OrderBuy(QString exchange, QString symbol, int orderType, int quantity, double price) = 0;
    virtual void OrderSell(QString exchange, QString symbol, int orderType, int quantity, double price) = 0;
    virtual void OrderRecall(QString orderNo) = 0;
    virtual void TodayAll() = 0;
    virtual void TodayDeal() = 0;
    virtual void HistAll(QString fromDate, QString toDate) = 0;
    virtual void HistDeal(QString fromDate, QString toDate) = 0;
    virtual void ClientAuth(QString password) = 0;
    // Goes through the paced queue: one queued request per second.
    virtual void PortfolIOSymbol(QString symbol, QString exchange) = 0;
    virtual void TradeSetting() = 0;

    // Asks the quote library for the stock detail of an instrument; its arrival is
    // announced by CBaseDataManage::sigStockDerailRsp. Nothing is asked before the quote
    // library has been started.
    void RequestStockDetail(QString symbol, QString exchange);
    // The notice: on success the trade page shown is refreshed first, then "<title>成功";
    // on failure "<title>失败\n<message>". It hides after 3 seconds.
    void ShowResultPrompt(bool success, QString title, QString message);

    // The notice window, hidden between notices.
    OrderPrompt* ResultPrompt() const { return m_prompt.get(); }

signals:
    // The reply to this sender's own per-symbol request for (symbol, exchange) has been
    // filed; accepted: it succeeded, so the figures filed under that instrument are its.
    // A refusal carries the back end's text; a failed transfer none (its text is logged).
    void sigPortfolIOSymbolReply(QString symbol, QString exchange, bool accepted, QString refusal);
    // An order or cancel of this sender was refused ("<title>失败" and the reason, empty after
    // a failed transfer). A caller that connects it shows the refusal where the order was
    // placed, and the sender shows no notice of its own.
    void sigOrderRefused(QString title, QString reason);

public slots:
    void slotStockDetail();

protected slots:
    // The one body of every sender's per-symbol position reply.
    void slotPortfolIOSymbol(int nErrorCode, const std::string& szErrorMsg);

protected:
    // Only the first page of history is asked for.
    static constexpr int kHistoryPageSize = 100;

    // What a reply slot makes of its report.
    template <class TRsp>
    struct Outcome
    {
        bool success = false;
        QString message;
        // Held for the rest of the slot; null after a transport error or when missing.
        std::shared_ptr<TRsp> reply;
    };

    // A new request of the trade center with the login token.
    template <class TReq>
    static TReq& NewRequest();
    // New requests of the kinds every back end has, filled alike; the caller sends them.
    template <class TReq>
    static TReq& NewOrder(const QString& exchange, const QString& symbol, int orderType, int quantity, double price,
                          int side);
    template <class TReq>
    static TReq& NewCancel(const QString& orderNo);
    template <class TReq>
    static TReq& NewTodayOrders(int category);
    // The first 100 records of a history kind (category 0 orders, 1 deals).
    template <class TReq>
    static TReq& NewHistory(const QString& fromDate, const QString& toDate, int category);
    template <class TReq>
    static TReq& NewPortfolIOSymbol(const QString& symbol, const QString& exchange);

    // Sends at once, the report going to the slot.
    template <class TReq, class Sender>
    void Send(TReq& request, void (Sender::*slot)(int, const std::string&));
    // Sends the trade login at once. The password stays in the request only until its form
    // is built: no second copy waits there for the reply.
    template <class TReq, class Sender>
    void SendClientAuth(const QString& password, void (Sender::*slot)(int, const std::string&));
    // Sends through the paced queue, one request a second.
    template <class TReq, class Sender>
    void SendPaced(TReq& request, void (Sender::*slot)(int, const std::string&));
    // The per-symbol request, paced behind the account's figures but ahead of the lists'
    // refreshes waiting. Every panel asks again on each order and cancel: one question per
    // instrument waits, and every sender that asked it hears the answer, by
    // sigPortfolIOSymbolReply first, then to everyone through CBaseDataManage.
    template <class TReq, class TRsp>
    void AskPortfolIOSymbol(const QString& symbol, const QString& exchange);
    // sigPortfolIOSymbolReply for the instrument of the TReq that answered.
    template <class TReq, class TRsp>
    void TellPortfolIOSymbolReply(int nErrorCode, const std::string& szErrorMsg);

    template <class TRsp>
    static Outcome<TRsp> ReadReply(int nErrorCode, const std::string& szErrorMsg);

    static std::string LoginToken();
    static std::string TradeToken();

    // The id of the request whose reply a slot is handling; latest when the slot runs
    // outside a request's signal. Only the history asked last fills the list: a reply
    // whose id is not the latest is dropped, with the records it left (DropHistory).
    unsigned int AnsweredRequest(unsigned int latest) const;
    template <class TRsp>
    static void DropHistory(unsigned int id);

    // An order or cancel reply: the result notice, or for a buy refused with status 1108
    // (Stock Connect not opened) the business popup instead.
    template <class TRsp>
    void AnswerOrder(int nErrorCode, const std::string& szErrorMsg, const QString& title, bool businessOn1108);
    // A list reply: build(reply) on success, the failure notice otherwise.
    template <class TRsp, class Build>
    void AnswerList(int nErrorCode, const std::string& szErrorMsg, const QString& title, Build build);
    // The trade login's reply through CBaseDataManage::sigClientAuthRsp; nothing when the
    // reply object is missing.
    template <class TRsp, class Token>
    static void AnswerClientAuth(int nErrorCode, const std::string& szErrorMsg, Token tradeToken);

    // Tells the refusal of an order: to the caller that shows it, else in the notice.
    void TellOrderRefused(const QString& title, const QString& reason);

    // Shows the business popup on the next turn of the event loop, after the reply has
    // been handled; a popup already open, of any sender, is raised instead.
    static void ShowBusinessPopup();

private:
    std::unique_ptr<OrderPrompt> m_prompt;
};

template <class TReq>
TReq& CBaseTradeReqSend::NewRequest()
{
    TReq& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<TReq>();
    request.token = LoginToken();
    return request;
}

template <class TRsp>
void CBaseTradeReqSend::DropHistory(unsigned int id)
{
    if (const std::shared_ptr<TRsp> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<TRsp>().lock())
        reply->GetHistOrders(id);
}

template <class TReq>
TReq& CBaseTradeReqSend::NewOrder(const QString& exchange, const QString& symbol, int orderType, int quantity,
                                  double price, int side)
{
    TReq& request = NewRequest<TReq>();
    request.tradeToken = TradeToken();
    request.exchange = exchange.toStdString();
    request.symbol = symbol.toStdString();
    request.order_type = OrderAdd::OrderType(orderType);
    request.qty = quantity;
    request.price = price;
    request.bs_flag = side;
    return request;
}

template <class TReq>
TReq& CBaseTradeReqSend::NewCancel(const QString& orderNo)
{
    TReq& request = NewRequest<TReq>();
    request.tradeToken = TradeToken();
    request.order_no = orderNo.toStdString();
    return request;
}

template <class TReq>
TReq& CBaseTradeReqSend::NewTodayOrders(int category)
{
    TReq& request = NewRequest<TReq>();
    request.category = category;
    return request;
}

template <class TReq>
TReq& CBaseTradeReqSend::NewHistory(const QString& fromDate, const QString& toDate, int category)
{
    TReq& request = NewRequest<TReq>();
    request.from_trade_date = fromDate.toStdString();
    request.to_trade_date = toDate.toStdString();
    request.category = category;
    request.page_size = kHistoryPageSize;
    return request;
}


template <class TReq>
TReq& CBaseTradeReqSend::NewPortfolIOSymbol(const QString& symbol, const QString& exchange)
{
    TReq& request = NewRequest<TReq>();
    request.symbol = symbol.toStdString();
    request.exchange = exchange.toStdString();
    return request;
}

template <class TReq, class Sender>
void CBaseTradeReqSend::Send(TReq& request, void (Sender::*slot)(int, const std::string&))
{
    connect(&request, &CHttpRequest::SigResponse, static_cast<Sender*>(this), slot);
    request.Request();
}

template <class TReq, class Sender>
void CBaseTradeReqSend::SendClientAuth(const QString& password, void (Sender::*slot)(int, const std::string&))
{
    TReq& request = NewRequest<TReq>();
    request.password = password.toStdString();
    Send(request, slot);
    request.password.clear();
}

template <class TReq, class Sender>
void CBaseTradeReqSend::SendPaced(TReq& request, void (Sender::*slot)(int, const std::string&))
{
    connect(&request, &CHttpRequest::SigResponse, static_cast<Sender*>(this), slot);
    DelayRequest::getInstance()->registerReqObj(&request);
}

template <class TReq, class TRsp>
void CBaseTradeReqSend::AskPortfolIOSymbol(const QString& symbol, const QString& exchange)
{
    const std::string token = LoginToken();
    TReq& request = DelayRequest::getInstance()->queueOnce<TReq>(
        DelayRequest::Lane::Instrument, {QString::fromStdString(token), symbol, exchange},
        [&]() -> TReq& { return NewPortfolIOSymbol<TReq>(symbol, exchange); });
    // A request joined again is heard once.
    connect(&request, &CHttpRequest::SigResponse, this, &CBaseTradeReqSend::TellPortfolIOSymbolReply<TReq, TRsp>,
            Qt::UniqueConnection);
    connect(&request, &CHttpRequest::SigResponse, this, &CBaseTradeReqSend::slotPortfolIOSymbol,
            Qt::UniqueConnection);
}

template <class TReq, class TRsp>
void CBaseTradeReqSend::TellPortfolIOSymbolReply(int nErrorCode, const std::string& szErrorMsg)
{
    const auto* request = qobject_cast<const TReq*>(sender());
    if (!request)
        return;
    const Outcome<TRsp> outcome = ReadReply<TRsp>(nErrorCode, szErrorMsg);
    emit sigPortfolIOSymbolReply(QString::fromStdString(request->symbol), QString::fromStdString(request->exchange),
                                 outcome.success, outcome.reply ? outcome.message : QString());
}

template <class TRsp>
CBaseTradeReqSend::Outcome<TRsp> CBaseTradeReqSend::ReadReply(int nErrorCode, const std::string& szErrorMsg)
{
    Outcome<TRsp> outcome;
    if (nErrorCode != 0) {
        outcome.message = QString::fromStdString(szErrorMsg);
        return outcome;
    }
    outcome.reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<TRsp>().lock();
    if (!outcome.reply)
        return outcome;
    outcome.success = outcome.reply->Accepted();
    if (!outcome.success)
        outcome.message = QString::fromStdString(outcome.reply->message);
    return outcome;
}

template <class TRsp>
void CBaseTradeReqSend::AnswerOrder(int nErrorCode, const std::string& szErrorMsg, const QString& title,
                                    bool businessOn1108)
{
    const Outcome<TRsp> outcome = ReadReply<TRsp>(nErrorCode, szErrorMsg);
    if (!outcome.success && businessOn1108 && outcome.reply && outcome.reply->status == 1108.0) {
        ShowBusinessPopup();
        return;
    }
    if (outcome.success)
        ShowResultPrompt(true, title, QString());
    else
        TellOrderRefused(title, outcome.message);
}

template <class TRsp, class Build>
void CBaseTradeReqSend::AnswerList(int nErrorCode, const std::string& szErrorMsg, const QString& title, Build build)
{
    const Outcome<TRsp> outcome = ReadReply<TRsp>(nErrorCode, szErrorMsg);
    if (outcome.success)
        build(*outcome.reply);
    else
        ShowResultPrompt(false, title, outcome.message);
}

template <class TRsp, class Token>
void CBaseTradeReqSend::AnswerClientAuth(int nErrorCode, const std::string& szErrorMsg, Token tradeToken)
{
    const QString transportText = QString::fromStdString(szErrorMsg);
    if (nErrorCode != 0) {
        emit CBaseDataManage::GetInstance()->sigClientAuthRsp(nErrorCode, -1.0, {transportText, QString(), QString()});
        return;
    }
    const std::shared_ptr<TRsp> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<TRsp>().lock();
    if (!reply)
        return;
    emit CBaseDataManage::GetInstance()->sigClientAuthRsp(
        0, reply->status,
        {transportText, QString::fromStdString(reply->message), QString::fromStdString(tradeToken(*reply))});
}
