#pragma once

// The world of the position-list tests: the loopback trading back end serving one
// portfolio reply, the quote library's real data center on a loopback quote server with a
// settable last price and lot per code, and a list of the given kind opened on them.
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CQuoteDispathCenter.h"
#include "DelayRequest.h"
#include "ModalAnswerer.h"
#include "orderentry/StubStopPlObserver.h"
#include "PositionList.h"
#include "PositionQuoteHandler.h"
#include "PositionQuoteWorld.h"
#include "PositionRow.h"
#include "QuoteApiLoopback.h"
#include "TradeBackEnd.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QJsonArray>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace PositionListTest {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;
using WidgetTrade::Account;
using WidgetTrade::TradeBackEnd;
using WidgetTest::ModalAnswerer;

// One position of a portfolio reply.
inline QJsonObject Held(const char* market, const char* symbol, const char* qty, const char* cost,
                        const QJsonObject& extra = {})
{
    QJsonObject record{{"market", market}, {"exchange", market}, {"symbol", symbol}, {"name", QString::fromUtf8(symbol)},
                       {"qty", qty}, {"avg_cost", cost}, {"rate", "1"}, {"avail_sell_qty", qty}, {"loan_percent", "0"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

template <class List, class Row>
class PositionListWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteApiLoopback::Instance();
        TradeBackEnd::Get();
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10));
    }
    static void TearDownTestSuite() { DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause); }

    void SetUp() override
    {
        m_world.Start();
        quotes = m_world.quotes;
    }

    void TearDown() override
    {
        list.reset();
        QTest::qWait(20); // the list's last unsubscriptions go out before the next test

        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key());
        quotes->clearAnswers();
    }

    static quote::ResponseDyna Dyna(double price) { return PositionQuoteTest::QuoteWorld::Dyna(price); }
    int LotOf(const std::string& code) { return m_world.LotOf(code); }
    void SetLot(const std::string& code, int lot) { m_world.SetLot(code, lot); }
    double PriceOf(const std::string& code) { return m_world.PriceOf(code); }
    void SetPrice(const std::string& code, double price) { m_world.SetPrice(code, price); }
    // Pushes a new snapshot of a subscribed instrument.
    bool Push(const char* code, double price) { return m_world.Push(code, price); }

    int DynaRequests(const char* code, int sub) const
    {
        return quotes->requests([&](const QuoteRequest& r) {
                   return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == sub && r.instrument() == code;
               })
            .size();
    }

    // Logs the account kind in, serves its portfolio reply and opens the list on it.
    void Open(int kind, const QByteArray& path, const QJsonArray& products)
    {
        TradeBackEnd::Get().StartTest(Account(kind, "login-token"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-token");
        TradeBackEnd::Get().ServeJson(path, QJsonObject{{"products", products}});
        list = std::make_unique<List>();
        list->setStopPlVisible(kind == 3);
        list->resize(785, 352);
        list->show();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Rows().size() == products.size(); }, 10000));
    }

    QList<Row*> Rows() const
    {
        return list ? list->template findChildren<Row*>() : QList<Row*>();
    }
    Row* RowOf(const QString& code) const
    {
        for (Row* row : Rows()) {
            if (row->Key().code == code)
                return row;
        }
        return nullptr;
    }
    static QString Text(PositionRow* row, const char* label)
    {
        auto* found = row ? row->findChild<QLabel*>(QLatin1String(label)) : nullptr;
        return found ? found->text() : QStringLiteral("<none>");
    }
    QPushButton* Action(const char* name) const { return list->template findChild<QPushButton*>(QLatin1String(name)); }

    KestTest::QuoteTestServer* quotes = nullptr;
    std::unique_ptr<List> list;

private:
    PositionQuoteTest::QuoteWorld m_world;
};

} // namespace PositionListTest
