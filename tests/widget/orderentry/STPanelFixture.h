#pragma once

// The ST order panel against the loopback quote server and trading back end: the trade
// settings with their commissions, the stock detail of futures (contract unit, type,
// initial margin) and per-symbol positions that the trade observer would hand over.
#include "CBaseDataManage.h"
#include "CGlobalSignal.h"
#include "OrderPanelFixture.h"
#include "SendTradeSTReq.h"

#include <QJsonArray>
#include <QSignalSpy>

namespace OrderPanelTest {

// What the stock detail says of the futures of these tests.
struct FuturesDetail
{
    const char* code;
    const char* unit;
    const char* type;
    const char* initial;
};

inline const FuturesDetail* FuturesDetailOf(const QString& code)
{
    static const FuturesDetail details[] = {
        {"HSI2612", "50", "HSI", "101500"},
        {"GC2612", "100", "GC", "8800"},
    };
    for (const FuturesDetail& detail : details)
        if (code == QLatin1String(detail.code))
            return &detail;
    return nullptr;
}

class STPanel : public OrderPanelTestBase<TradeOperationST>
{
protected:
    void SetUp() override
    {
        OrderPanelTestBase<TradeOperationST>::SetUp();
        QuoteCenterTest::QuoteApiLoopback::Instance().web().route(
            "POST", QuoteCenterTest::QuoteApiLoopback::kDetailPath, [](const KestTest::HttpRequestRecord& request) {
                const QMap<QString, QString> form = request.form();
                QJsonObject data{{"symbol", form.value("symbol")}, {"exchange", form.value("exchange")}};
                if (const FuturesDetail* detail = FuturesDetailOf(form.value("symbol"))) {
                    data.insert("contract_unit", detail->unit);
                    data.insert("future_type", detail->type);
                    data.insert("basic_deposit", QJsonObject{{"initial", detail->initial}});
                }
                return KestTest::HttpReply::json(
                    QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", data}}).toJson());
            });
        // The panel asks the trade settings once, when it is built.
        backEnd().ServeJson("/get_trade_setting", QJsonObject{{"commission", Commissions()}});
        const int settings = backEnd().At("/get_trade_setting").size();
        QSignalSpy settingsIn(CBaseDataManage::GetInstance(), &CBaseDataManage::sigTradeSettingRsp);
        panel = std::make_unique<TradeOperationST>();
        panel->show();
        ASSERT_TRUE(backEnd().WaitFor("/get_trade_setting", settings + 1));
        ASSERT_TRUE(settingsIn.wait(10000) || !settingsIn.isEmpty());
    }

    void TearDown() override
    {
        m_positions.reset();
        OrderPanelTestBase<TradeOperationST>::TearDown();
    }

    // The commission sets of the trade-setting reply.
    static QJsonArray Commissions()
    {
        const auto set = [](const char* key, const char* commission, const char* minimum, const char* other) {
            return QJsonObject{{"exchange", key},
                               {"data", QJsonObject{{"commission", commission}, {"min_com", minimum}, {"min_other", other}}}};
        };
        return {set("Stock.HKEX", "0.0003", "3", "0"), set("Stock.US", "0.005", "1", "0"),
                set("CfdOnStock.HKEX", "0.00025", "50", "0"), set("ContractFutures.HSIndices", "0", "30", "10")};
    }

    static QComboBox* ProductBox(QWidget* panel)
    {
        return panel->findChild<QComboBox*>(QStringLiteral("productType"));
    }
    QComboBox* ProductBox() const { return ProductBox(panel.get()); }

    // Trades the instrument and waits until its lot, first price and stock detail are in.
    ::testing::AssertionResult TradeST(const char* exchange, const char* code)
    {
        Park();
        QSignalSpy details(CBaseDataManage::GetInstance(), &CBaseDataManage::sigStockDerailRsp);
        Trade(exchange, code);
        const Instrument& data = Instruments().at(code);
        if (!QTest::qWaitFor([&] { return panel->LotSize() == data.lot && panel->Price() == data.lastPrice; },
                             15000))
            return ::testing::AssertionFailure() << code << ": no lot or last price";
        if (!QTest::qWaitFor([&] { return !details.isEmpty(); }, 15000))
            return ::testing::AssertionFailure() << code << ": no stock detail";
        const FuturesDetail* futures = FuturesDetailOf(QLatin1String(code));
        if (futures && !QTest::qWaitFor([&] { return panel->FuturesType() == QLatin1String(futures->type); }, 5000))
            return ::testing::AssertionFailure() << code << ": futures detail not read";
        if (data.minChange > 0 && !QTest::qWaitFor([&] { return panel->DownTick() == data.minChange; }, 5000))
            return ::testing::AssertionFailure() << code << ": no price step";
        return ::testing::AssertionSuccess();
    }

    // The trade observer's part: the per-symbol figures of the instrument arrive, and the
    // signal hub tells the panels.
    ::testing::AssertionResult ServePosition(const QString& code, const QString& market, QJsonObject figures)
    {
        if (!figures.contains("uic"))
            figures.insert("uic", "211");
        backEnd().ServeJson("/portfolioSymbolST", figures);
        if (!m_positions)
            m_positions = std::make_unique<SendTradeSTReq>();
        QSignalSpy replies(CBaseDataManage::GetInstance(), &CBaseDataManage::sigPortfolIOSymbolRsp);
        m_positions->PortfolIOSymbol(code, market);
        if (!QTest::qWaitFor([&] { return !replies.isEmpty(); }, 15000))
            return ::testing::AssertionFailure() << code.toStdString() << ": no per-symbol reply";
        emit CGlobalSignal::GetInstance()->Signal_PortfolIOSymbolST();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<SendTradeSTReq> m_positions;
};

} // namespace OrderPanelTest
