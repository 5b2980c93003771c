// The handicap panel on the quote library's real shared handicap object, fed by a loopback
// quote server: pushed order books and ticks, snapshots, statistics and stock details reach
// the panel's tables and fundamentals as the user would see them.
#include "CFundamentalInfoWnd.h"
#include "COrderTableView.h"
#include "COrderTickWindow.h"
#include "COrderWindow.h"
#include "CTickTableView.h"
#include "CTickWindow.h"
#include "BridgeFixture.h"
#include "CGlobalVar.h"
#include "HandicapWorld.h"

#include "msgid.pb.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using HandicapTest::Book;
using HandicapTest::Ticks;

QStringList Column(const TableRowList& rows, int column)
{
    QStringList texts;
    for (const TableRow& row : rows)
        texts << row[column]->text;
    return texts;
}

class HandicapLive : public HandicapTest::HandicapWorld
{
protected:
    static void Select(const char* exchange, const char* code)
    {
        HandicapWorld::Select(exchange, code, vexaproto::Msg_Quotation_ReqMMP);
    }

    const TableRowList& First() const { return panel->OrderTickWindow()->TickWindow()->FirstTable()->Rows(); }
    const TableRowList& Second() const { return panel->OrderTickWindow()->TickWindow()->SecondTable()->Rows(); }
};

QString PriceOf(int tick)
{
    return QStringLiteral("10.%1").arg(tick, 3, 10, QLatin1Char('0'));
}

TEST_F(HandicapLive, PushedTicksFillOneTableOrTwoByTheInstrumentsType)
{
    // GEM is a Hong Kong board shown without delay to every user: type 2, one table of at
    // least 24 rows (more where the panel has room); type 1 two tables side by side, each of
    // as many rows as the panel shows.
    const struct
    {
        const char* exchange;
        const char* code;
        int type;
        int tables;
        int leastRows;
    } cases[] = {
        {"GEM", "8001", 2, 1, 24},
        {"NASDAQ", "LIVE1", 1, 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Select(c.exchange, c.code);
        ASSERT_EQ(panel->InstrumentType(), c.type);
        CTickWindow* tickWindow = panel->OrderTickWindow()->TickWindow();
        const int rows = tickWindow->FirstTable()->Capacity();
        EXPECT_GE(rows, c.leastRows);
        if (c.tables == 2) {
            EXPECT_EQ(tickWindow->SecondTable()->Capacity(), rows);
        }
        // One tick more than the tables hold: one record of all but the last, then the last.
        const int pushed = c.tables * rows + 1;
        Push(vexaproto::Msg_Quotation_ReqTick, c.code, Ticks(1, pushed - 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FilledTicks() == pushed - 1; }, 10000)) << FilledTicks();
        Push(vexaproto::Msg_Quotation_ReqTick, c.code, Ticks(pushed, pushed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !First().isEmpty() && First().first()[1]->text == PriceOf(2); },
                                    10000))
            << Column(First(), 1).join(' ').toStdString();
        const QStringList first = Column(First(), 1);
        EXPECT_EQ((QStringList{first.first(), first.last()}), (QStringList{PriceOf(2), PriceOf(rows + 1)}));
        EXPECT_EQ(First().size(), rows);
        if (c.tables == 1) {
            EXPECT_EQ(panel->OrderTickWindow()->TickWindow()->SecondTable()->FilledRows(), 0);
        } else {
            const QStringList second = Column(Second(), 1);
            ASSERT_EQ(Second().size(), rows);
            EXPECT_EQ((QStringList{second.first(), second.last()}), (QStringList{PriceOf(rows + 2), PriceOf(pushed)}));
        }
    }
}

// The newest row shown in the tick tables: the last filled row of the last table that has one.
QString NewestShownPrice(CTickWindow* ticks)
{
    for (CTickTableView* table : {ticks->SecondTable(), ticks->FirstTable()}) {
        if (table->isVisible() && table->FilledRows() > 0)
            return table->Rows()[table->FilledRows() - 1][1]->text;
    }
    return QString();
}

TEST_F(HandicapLive, AfterStatisticsComeAgainTheNewestTickShownIsTheNewestTraded)
{
    // Statistics reach the handicap again without a new trading day: pushed anew, or sent
    // again from the cache when another view asks for them. The ticks traded after that
    // are shown as they come.
    const struct
    {
        const char* name;
        void (*again)(const char* code);
    } cases[] = {
        {"pushed",
         [](const char* code) {
             quote::ResponseStatistics body = BridgeTesting::StatisticsBody(BridgeTesting::kToday, 10);
             body.mutable_statisticsdata(0)->set_openprice(9.9);
             Push(vexaproto::Msg_Quotation_ReqStatistics, code, body);
         }},
        {"colour mode", [](const char*) { emit CGlobalVar::GetInstance()->changeColorMode(); }},
    };
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray name = QByteArray("LAG") + QByteArray::number(++code);
        Select("NASDAQ", name.constData());
        CTickWindow* ticks = panel->OrderTickWindow()->TickWindow();
        Push(vexaproto::Msg_Quotation_ReqTick, name.constData(), Ticks(1, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return NewestShownPrice(ticks) == PriceOf(3); }, 10000))
            << NewestShownPrice(ticks).toStdString();
        c.again(name.constData());
        for (int tick = 4; tick <= 6; ++tick) {
            Push(vexaproto::Msg_Quotation_ReqTick, name.constData(), Ticks(tick, tick));
            ASSERT_TRUE(QTest::qWaitFor([&] { return NewestShownPrice(ticks) == PriceOf(tick); }, 10000))
                << "newest shown " << NewestShownPrice(ticks).toStdString() << ", traded " << PriceOf(tick).toStdString();
        }
        EXPECT_EQ(FilledTicks(), 6);
    }
}

TEST_F(HandicapLive, PushedBooksReplaceTheLevelsAndTheFundamentalsFollowTheirRecords)
{
    Select("GEM", "8002");
    COrderTableView* buy = panel->OrderTickWindow()->OrderWindow()->BuyTable();
    COrderTableView* sell = panel->OrderTickWindow()->OrderWindow()->SellTable();
    ASSERT_TRUE(QTest::qWaitFor([&] { return buy->Rows()[0][1]->text == "10.000"; }, 10000));
    EXPECT_EQ(Column(buy->Rows(), 1).mid(1), QStringList(QVector<QString>(9, "--").toList()));

    Push(vexaproto::Msg_Quotation_ReqMMP, "8002", Book(10, 10.2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return buy->Rows()[0][1]->text == "10.200"; }, 10000));
    EXPECT_EQ(Column(buy->Rows(), 0).last(), "买十");
    EXPECT_EQ(Column(buy->Rows(), 1).last(), "10.110");
    EXPECT_EQ(Column(sell->Rows(), 0).first(), "卖十");
    EXPECT_EQ(Column(sell->Rows(), 1).first(), "10.300");
    EXPECT_EQ(Column(sell->Rows(), 1).last(), "10.210");
    EXPECT_EQ(buy->Rows()[0][1]->colorType, 1) << "above the previous close: the rising code";

    CFundamentalInfoWnd* block = panel->FundamentalWindow();
    const auto text = [block](int row) { return block->ValueLabel(row)->text(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(CFundamentalInfoWnd::TotalShares) != QString(); }, 10000));
    EXPECT_EQ(text(CFundamentalInfoWnd::High), "10.300");
    EXPECT_EQ(text(CFundamentalInfoWnd::Open), "9.900");
    EXPECT_EQ(text(CFundamentalInfoWnd::PreClose), "10.000");
    EXPECT_EQ(text(CFundamentalInfoWnd::PeRatio), "21.50");
    EXPECT_TRUE(block->ValueLabel(CFundamentalInfoWnd::Week52High)->isVisibleTo(block));
}

} // namespace
