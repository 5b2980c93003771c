// Pictures of the trade page's position list under the default skin: long, short, CFD and
// futures rows with their action group open, and the empty list.
#include "CStyleSheet.h"
#include "Position.h"
#include "PositionWidget.h"
#include "QuoteApiLoopback.h"
#include "Screenshot.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace WidgetTrade;

// Builds one product record of a portfolio reply. Figures go in as strings, and a negative qty
// makes the position short. Fields in extra are inserted last, so they replace a default such as
// rate when the key is the same.
QJsonObject Held(const char* market, const char* symbol, const char* name, const char* qty, const char* cost,
                 const QJsonObject& extra = {})
{
    QJsonObject record{{"market", market}, {"symbol", symbol}, {"name", QString::fromUtf8(name)}, {"qty", qty},
                       {"avg_cost", cost}, {"rate", "1"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

class PositionScreenshots : public ::testing::Test
{
protected:
    // Runs once, before the first test. Answers left in the shared quote server are cleared so
    // that the pictures don't depend on them.
    static void SetUpTestSuite()
    {
        QuoteCenterTest::QuoteApiLoopback::Instance().server().clearAnswers();
        TradeBackEnd::Get();
    }
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    // The style sheet belongs to the whole application, so it is removed here to keep the skin out
    // of whatever runs next in the process.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // The reply is registered before the list is built, so it is ready for the list's first
    // request to path. The waits use EXPECT because gtest's ASSERT macros can't be used in a
    // function that returns a value; callers therefore get a list even after a timeout.
    std::unique_ptr<PositionWidget> Open(int kind, const QByteArray& path, const QJsonArray& products)
    {
        TradeBackEnd::Get().StartTest(Account(kind, "tok"));
        TradeBackEnd::Get().ServeJson(path, QJsonObject{{"products", products}});
        auto list = std::make_unique<PositionWidget>();
        list->setStopPlVisible(kind == 3);
        list->resize(785, 352);
        list->show();
        EXPECT_TRUE(TradeBackEnd::Get().WaitFor(path));
        // One row per product shows that the reply has been laid out. With no products this holds
        // at the first check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->findChildren<Position*>().size() == products.size(); }, 10000));
        return list;
    }

    // Finds a row by its code as the portfolio reply spells it, such as 00700. The row belongs to
    // the list, and the result is null when no row has that code.
    static Position* Row(PositionWidget& list, const QString& code)
    {
        for (Position* row : list.findChildren<Position*>()) {
            if (row->Key().code == code)
                return row;
        }
        return nullptr;
    }
};

TEST_F(PositionScreenshots, LongShortCfdAndFuturesRowsWithTheActionGroup)
{
    std::unique_ptr<PositionWidget> list = Open(
        3, "/portfolioST",
        {Held("HKSE", "00700", "腾讯控股", "1000", "350.2"), Held("NASDAQ", "AAPL", "苹果", "-200", "195.5"),
         Held("HKSE", "00005", "汇丰控股", "-400", "62.1", {{"asset_type", "CfdOnStock"}}),
         Held("HKEX", "HSI2501", "恒指2501", "2", "19900",
              {{"asset_type", "ContractFutures"}, {"contract_unit", "50"}, {"future_initial", "98000"}})});
    // Prices as the quote handler relays them.
    list->updatePositionItemDyna(instrument_key("HKSE", "0700"), QStringLiteral("388.200"));
    list->updatePositionItemDyna(instrument_key("NASDAQ", "AAPL"), QStringLiteral("190.500"));
    // Quote keys carry four digits where the reply has five: 0005 prices row 00005. That short
    // gains as the price falls: (62.1 - 60.55) * 400 = 620.
    list->updatePositionItemDyna(instrument_key("HKSE", "0005"), QStringLiteral("60.550"));
    // Futures also multiply by contract_unit: (20150 - 19900) * 2 * 50 = 25000.
    list->updatePositionItemDyna(instrument_key("HKEX", "HSI2501"), QStringLiteral("20150.000"));
    Position* tencent = Row(*list, QStringLiteral("00700"));
    ASSERT_NE(tencent, nullptr);
    QTest::mouseClick(tencent, Qt::LeftButton);
    auto* actions = list->findChild<QWidget*>(QStringLiteral("action_group"));
    // Waits for the position as well as visibility, since the group may be shown before the layout
    // has moved it under the row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return actions->isVisible() && actions->y() > tencent->y(); }));

    ASSERT_TRUE(actions->isVisible());
    EXPECT_GT(actions->y(), tencent->y()); // right below the chosen row
    for (const char* name : {"action_stop", "action_cls14", "action_cls13", "action_cls12", "action_cls"})
        EXPECT_TRUE(list->findChild<QPushButton*>(QLatin1String(name))->isVisible()) << name;
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("header_amount"))->text(), QStringLiteral("市值(保证金)"));
    // Shorts keep their sign and gain a marker, while futures are counted in contracts (张) instead
    // of shares.
    EXPECT_EQ(Row(*list, QStringLiteral("AAPL"))->findChild<QLabel*>(QStringLiteral("label_num"))->text(),
              QStringLiteral("-200(空)"));
    EXPECT_EQ(Row(*list, QStringLiteral("HSI2501"))->findChild<QLabel*>(QStringLiteral("label_num"))->text(),
              QStringLiteral("2张"));
    EXPECT_TRUE(list->findChild<QToolButton*>(QStringLiteral("empty_button"))->isHidden());
    const QImage picture = list->grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("position_list")).isEmpty());
}

TEST_F(PositionScreenshots, EmptyList)
{
    std::unique_ptr<PositionWidget> list = Open(0, "/portfolio", {});
    auto* hint = list->findChild<QToolButton*>(QStringLiteral("empty_button"));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("暂无持仓"));
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("header_amount"))->text(), QStringLiteral("市值"));
    EXPECT_FALSE(KestTest::SaveScreenshot(list.get(), QStringLiteral("widget"), QStringLiteral("position_list_empty")).isEmpty());
}

} // namespace
