#pragma once

// The trade handicap panel against the quote library's real trade-handicap object and data
// center on a loopback quote server that answers static data, statistics, snapshots and
// both kinds of order book from a small table of instruments.
#include "CGlobalVar.h"
#include "CQuoteDispathCenter.h"
#include "ChromeSupport.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CTradeHandicapWindow.h"
#include "CTradeOrderTableView.h"
#include "QuoteApiLoopback.h"
#include "QuoteShowInfo.h"

#include "msgid.pb.h"
#include "quote/level2.pb.h"
#include "quote/service.pb.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace TradeHandicapTest {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

// What the server knows of one instrument: previous close, last price, and how many ask and
// bid levels its books carry (ask k at preClose + (k + 1) * step, bid k below the close).
struct Instrument
{
    double preClose;
    double last;
    int askLevels;
    int bidLevels;
    double step;
};

// Keyed by code; every test uses codes of its own, since the quote library's cache keeps
// what it learnt for the whole process.
inline const std::map<std::string, Instrument>& Instruments()
{
    static const std::map<std::string, Instrument> instruments = {
        {"1810", {15.0, 15.42, 10, 10, 0.02}},   // HK, level 2: ten levels
        {"2318", {40.0, 39.5, 10, 10, 0.05}},    // HK for a level-one user
        {"NVDA", {120.0, 121.35, 1, 1, 0.01}},   // US
        {"601318", {50.0, 49.8, 3, 5, 0.01}},    // Shanghai, three ask levels
        {"MHI2412", {20000, 20105, 1, 1, 1.0}},  // futures
        {"1299", {70.0, 70.5, 10, 10, 0.05}},    // HK, pushed while the user switches
        {"AMD", {150.0, 148.2, 1, 1, 0.01}},     // US, the switch's target
        {"0883", {12.0, 12.3, 10, 10, 0.02}},    // HK, the screenshot's book
        {"TSLA", {250.0, 247.6, 1, 1, 0.01}},    // US, the screenshot's book
        {"0941", {70.0, 71.2, 10, 10, 0.05}},    // HK, clicks
        {"0005", {60.0, 60.55, 10, 10, 0.05}},   // HK, the header's colours
        {"0011", {100.0, 101.0, 10, 10, 0.1}},   // HK, release and re-creation
        {"0388", {300.0, 301.0, 10, 10, 0.2}},   // HK, a closed market's book refitted
    };
    return instruments;
}

// The book's sides as the server sends them.
template <class Row>
void FillBook(Row& row, const Instrument& data, double shift = 0)
{
    for (int k = 0; k < data.askLevels; ++k) {
        row.add_sellprice(data.preClose + shift + (k + 1) * data.step);
        row.add_sellvolume(100 * (k + 1));
    }
    for (int k = 0; k < data.bidLevels; ++k) {
        row.add_buyprice(data.preClose + shift - k * data.step);
        row.add_buyvolume(200 * (k + 1));
    }
}

inline quote::ResponseMmp MmpOf(const Instrument& data, double shift = 0)
{
    quote::ResponseMmp body;
    FillBook(*body.add_mmpdata(), data, shift);
    return body;
}

inline quote::ResponseLevel2 Level2Of(const Instrument& data, double shift = 0)
{
    quote::ResponseLevel2 body;
    FillBook(*body.add_level2data(), data, shift);
    return body;
}

class TradeHandicapWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QuoteApiLoopback::Instance(); }

    void SetUp() override
    {
        quotes = &QuoteApiLoopback::Instance().server();
        CQuoteDispathCenter::GetInstance()->UnInit();
        quotes->clearAnswers();
        Serve(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r, const Instrument&) {
            quote::ResponseStatic body;
            quote::Static* row = body.add_staticdata();
            QuoteTestServer::fillStatic(row, r.market(), r.instrument());
            return QuoteTestServer::reply(r, body);
        });
        Serve(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r, const Instrument& data) {
            quote::ResponseStatistics body;
            body.add_statisticsdata()->set_precloseprice(data.preClose);
            return QuoteTestServer::reply(r, body);
        });
        Serve(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r, const Instrument& data) {
            quote::ResponseDyna body;
            body.add_dynadata()->set_lastprice(data.last);
            return QuoteTestServer::reply(r, body);
        });
        Serve(vexaproto::Msg_Quotation_ReqMMP,
              [](const QuoteRequest& r, const Instrument& data) { return QuoteTestServer::reply(r, MmpOf(data)); });
        Serve(vexaproto::Msg_Quotation_ReqLevel2,
              [](const QuoteRequest& r, const Instrument& data) { return QuoteTestServer::reply(r, Level2Of(data)); });
        handicap = GetQuoteAPI()->GetTradeHandicapObj();
        ASSERT_NE(handicap, nullptr);
    }

    void TearDown() override
    {
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key());
        quotes->clearAnswers();
    }

    template <class Make>
    void Serve(int msgId, Make make)
    {
        quotes->setAnswer(msgId, [make](const QuoteRequest& r) {
            const auto it = Instruments().find(r.instrument());
            if (r.sub() != quote::SubOn || it == Instruments().end())
                return QList<QByteArray>{};
            return QList<QByteArray>{make(r, it->second)};
        });
    }

    static void LogInLevel(const char* level)
    {
        CUserMngCenter::GetInstance()->Reset();
        WidgetTest::LogIn({WidgetTest::ChromeAccount("KestInternational", "IN-95", {{"level", level}})});
    }

    static void Trade(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
    }

    // An area container of the panel by its object name.
    static QWidget* Area(const CTradeHandicapWindow& panel, const char* name)
    {
        QWidget* area = panel.findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(area, nullptr) << name;
        return area;
    }

    // The price and volume texts of a table, top row first.
    static QStringList Prices(const CTradeOrderTableView* table) { return Column(table, 1); }
    static QStringList Volumes(const CTradeOrderTableView* table) { return Column(table, 2); }
    static QStringList Column(const CTradeOrderTableView* table, int column)
    {
        QStringList texts;
        for (const TableRow& row : table->Rows())
            texts << row[column]->text;
        return texts;
    }

    // Waits until the panel's best bid reads `price`.
    static bool WaitBestBid(const CTradeHandicapWindow& panel, const QString& price)
    {
        return QTest::qWaitFor(
            [&] { return !panel.BuyTable()->Rows().isEmpty() && panel.BuyTable()->Rows()[0][1]->text == price; },
            15000);
    }

    KestTest::QuoteTestServer* quotes = nullptr;
    CRequestObj* handicap = nullptr;
};

} // namespace TradeHandicapTest
