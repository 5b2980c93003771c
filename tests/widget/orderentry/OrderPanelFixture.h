#pragma once

// The standard and global order panel against the real quote objects over a loopback quote
// server and the loopback trading back end: instruments with their lot, last price and
// name, a per-symbol portfolio reply, and helpers that type and click as a user does.
#include "CDeployCfg.h"
#include "CGetTradeClientToken.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"
#include "OrderConfirmationSupport.h"
#include "QuoteApiLoopback.h"
#include "QuoteShowInfo.h"
#include "TradeBackEnd.h"
#include "TradeOperationEtc.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace OrderPanelTest {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

struct Instrument
{
    int lot;
    double lastPrice;
    const char* name;
};

// Codes of these tests only: the quote library keeps what it learnt for the whole process.
inline const std::map<std::string, Instrument>& Instruments()
{
    static const std::map<std::string, Instrument> instruments = {
        {"1299", {200, 78.35, "友邦保险"}}, {"0941", {500, 72.1, "中国移动"}},
        {"2318", {500, 10.02, "中国平安"}}, {"NVDA", {1, 131.26, "英伟达"}},
        {"NFLX", {1, 700.12, "奈飞"}},      {"601318", {100, 45.67, "中国平安A"}},
        {"3690", {100, 98.5, "美团-W"}},
    };
    return instruments;
}

constexpr const char* kHotline = "+852 2345 6789";

class OrderPanel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteCenterTest::QuoteApiLoopback::Instance();
        WidgetTrade::TradeBackEnd::Get();
    }

    void SetUp() override { Start("C", "100000"); }

    void TearDown() override
    {
        panel.reset();
        OrderConfirmationTest::CloseRefusals();
        Park();
        quotes->clearAnswers();
    }

    // Logs in with a cash ("C") or margin ("M") account whose portfolio reply gives that
    // available cash (buying power twice the cash, 5,000 sellable), and builds the panel.
    // The trade center keeps every symbol's last figures for the process: all tests use the
    // same cash.
    void Start(const char* accountType, const char* cash)
    {
        panel.reset();
        Park();
        quotes = &QuoteCenterTest::QuoteApiLoopback::Instance().server();
        CQuoteDispathCenter::GetInstance()->UnInit();
        quotes->clearAnswers();
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            const auto it = Instruments().find(r.instrument());
            if (r.sub() != quote::SubOn || it == Instruments().end())
                return QList<QByteArray>{};
            return QList<QByteArray>{QuoteTestServer::reply(r, StaticOf(r.market(), r.instrument()))};
        });
        quote::ResponseStatistics statistics;
        statistics.add_statisticsdata()->set_precloseprice(10);
        quotes->answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
        quotes->setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
            const auto it = Instruments().find(r.instrument());
            if (r.sub() != quote::SubOn || it == Instruments().end())
                return QList<QByteArray>{};
            quote::ResponseDyna body;
            body.add_dynadata()->set_lastprice(it->second.lastPrice);
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });

        QJsonObject account = WidgetTrade::Account(0, "panel-token");
        account.insert(QStringLiteral("account_type"), QLatin1String(accountType));
        backEnd().StartTest(account);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("panel-trade");
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")")
                                                            + WidgetTrade::TradeBackEnd::kPrefix
                                                            + R"(", "serviceHotline": ")" + kHotline + "\"}"));
        const double cashValue = QByteArray(cash).toDouble();
        backEnd().ServeJson("/portfolioSymbol", {{"avail_sell_qty", "5000"},
                                                 {"total_avail_cash", QLatin1String(cash)},
                                                 {"avail_pp", QString::number(cashValue * 2, 'f', 2)}});
        panel = std::make_unique<TradeOperationEtc>();
        panel->show();
    }

    static quote::ResponseStatic StaticOf(const std::string& exchange, const std::string& code)
    {
        const Instrument& data = Instruments().at(code);
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        row->set_exchangeid(exchange);
        row->set_exchangename(exchange);
        row->mutable_tradetime()->set_timezone(8);
        row->set_instrumentid(code);
        row->set_instrumentname(data.name);
        row->set_tradingunit(data.lot);
        return body;
    }

    static WidgetTrade::TradeBackEnd& backEnd() { return WidgetTrade::TradeBackEnd::Get(); }

    template <class T>
    T* Child(const char* name) const
    {
        return panel->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* PriceEdit() const { return Child<QLineEdit>("PriceLineEdit"); }
    QLineEdit* QuantityEdit() const { return Child<QLineEdit>("NumHandLineEdit"); }
    QComboBox* TypeBox() const { return panel->findChild<QComboBox*>(); }
    QPushButton* Button(const char* text) const { return OrderConfirmationTest::ButtonText(panel.get(), text); }
    QLabel* Label(const QString& text) const
    {
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

    // The trade-handicap object follows only a change of instrument: the next test's first
    // instrument must be new to it, also when the last test ended on it.
    static void Park() { Trade("NASDAQ", "PARKED"); }

    static void Trade(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
    }

    // Trades the instrument and waits until its lot, last price and portfolio arrived.
    ::testing::AssertionResult TradeAndWait(const char* exchange, const char* code)
    {
        const int portfolios = backEnd().At("/portfolioSymbol").size();
        Trade(exchange, code);
        const Instrument& data = Instruments().at(code);
        const bool quoted = QTest::qWaitFor(
            [&] { return panel->LotSize() == data.lot && panel->Price() == data.lastPrice; }, 15000);
        if (!quoted)
            return ::testing::AssertionFailure() << code << ": no lot or last price";
        if (!backEnd().WaitFor("/portfolioSymbol", portfolios + 1))
            return ::testing::AssertionFailure() << code << ": no portfolio request";
        if (!QTest::qWaitFor([&] { return Label(QStringLiteral("5,000")) != nullptr; }, 5000))
            return ::testing::AssertionFailure() << code << ": no portfolio reply";
        return ::testing::AssertionSuccess();
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }

    void ChooseType(const QString& type)
    {
        const int index = TypeBox()->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        TypeBox()->setCurrentIndex(index);
    }

    QMap<QString, QString> ConfirmAndReadForm(int mode)
    {
        TradeOrderPopupWnd* popup = panel->Confirmation(mode);
        if (!popup || !QTest::qWaitFor([&] { return popup->isVisible(); }, 2000)) {
            ADD_FAILURE() << "confirmation " << mode << " not shown";
            return {};
        }
        const int sent = backEnd().At("/orderAdd").size();
        QTest::mouseClick(OrderConfirmationTest::ButtonText(popup, mode == 2 ? "确定卖出" : "确定买入"), Qt::LeftButton);
        if (!backEnd().WaitFor("/orderAdd", sent + 1)) {
            ADD_FAILURE() << "no order reached the back end";
            return {};
        }
        return backEnd().LastForm("/orderAdd");
    }

    KestTest::QuoteTestServer* quotes = nullptr;
    std::unique_ptr<TradeOperationEtc> panel;
};

} // namespace OrderPanelTest
