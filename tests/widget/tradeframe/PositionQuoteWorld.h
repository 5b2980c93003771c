#pragma once

// The loopback quote server as the position lists' tests use it: every instrument has a
// static record (lot 100 unless the test set another) and a previous close of 10; an instrument has snapshots once the
// test set its price, and a push sends a new one to its subscription.
#include "CQuoteDispathCenter.h"
#include "QuoteApiLoopback.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QMutex>

#include <map>
#include <string>

namespace PositionQuoteTest {

class QuoteWorld
{
public:
    // A fresh server side for one test: no answers or requests of earlier tests.
    void Start()
    {
        using KestTest::QuoteRequest;
        using KestTest::QuoteTestServer;
        quotes = &QuoteCenterTest::QuoteApiLoopback::Instance().server();
        CQuoteDispathCenter::GetInstance()->UnInit();
        quotes->clearAnswers();
        quotes->clearRequests();
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqStatic, [this](const QuoteRequest& r) {
            if (r.sub() != quote::SubOn)
                return QList<QByteArray>{};
            quote::ResponseStatic body;
            quote::Static* row = body.add_staticdata();
            QuoteTestServer::fillStatic(row, r.market(), r.instrument());
            row->set_tradingunit(LotOf(r.instrument()));
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });
        quote::ResponseStatistics statistics;
        statistics.add_statisticsdata()->set_precloseprice(10);
        quotes->answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqDyna, [this](const QuoteRequest& r) {
            const double price = PriceOf(r.instrument());
            if (r.sub() != quote::SubOn || price <= 0)
                return QList<QByteArray>{};
            return QList<QByteArray>{QuoteTestServer::reply(r, Dyna(price))};
        });
    }

    static quote::ResponseDyna Dyna(double price)
    {
        quote::ResponseDyna body;
        body.add_dynadata()->set_lastprice(price);
        return body;
    }

    int LotOf(const std::string& code)
    {
        QMutexLocker lock(&m_priceMutex);
        const auto it = m_lots.find(code);
        return it == m_lots.end() ? 100 : it->second;
    }
    void SetLot(const std::string& code, int lot)
    {
        QMutexLocker lock(&m_priceMutex);
        m_lots[code] = lot;
    }

    double PriceOf(const std::string& code)
    {
        QMutexLocker lock(&m_priceMutex);
        const auto it = m_prices.find(code);
        return it == m_prices.end() ? 0 : it->second;
    }
    void SetPrice(const std::string& code, double price)
    {
        QMutexLocker lock(&m_priceMutex);
        m_prices[code] = price;
    }

    // Pushes a new snapshot of a subscribed instrument.
    bool Push(const char* code, double price)
    {
        using KestTest::QuoteRequest;
        const QList<QuoteRequest> subscribed = quotes->requests([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn && r.instrument() == code;
        });
        if (subscribed.isEmpty())
            return false;
        const quote::ResponseDyna body = Dyna(price);
        quotes->send(KestTest::QuoteTestServer::envelope(subscribed.last().reqId, subscribed.last().msgId + 1, &body));
        return true;
    }

    KestTest::QuoteTestServer* quotes = nullptr;

private:
    QMutex m_priceMutex; // the answers run on the server's thread
    std::map<std::string, double> m_prices;
    std::map<std::string, int> m_lots;
};

} // namespace PositionQuoteTest
