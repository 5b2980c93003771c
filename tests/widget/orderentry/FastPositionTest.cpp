// The fast-trade panel's position list on the worlds of the trade page's list: the loopback
// trading back end and the quote library's real data center on a loopback quote server.
#include "CFastPosition.h"
#include "CFastPositionWidget.h"
#include "PositionListWorld.h"
#include "PositionWidget.h"
#include "CTradeStep.h"
#include "TradeOperationManage.h"

#include <algorithm>

namespace {

using PositionListTest::Held;
using WidgetTrade::TradeBackEnd;

// The list's and row's types are all this fixture adds to the shared one, which supplies the
// account, the prices and the pushes.
class FastPositionTest : public PositionListTest::PositionListWorld<CFastPositionWidget, CFastPosition>
{
protected:
    CFastPosition* Row(const QString& code) const { return RowOf(code); }
};

// Follows one list from its first reply through live prices to an empty reply, checking row texts,
// the totals sent out and the count on the tab.
TEST_F(FastPositionTest, TwoLineRowsLivePricesTotalsAndTheTabCount)
{
    // Quotes go by the four-digit code and positions by the five-digit one, so 0700 prices the
    // holding 00700.
    SetPrice("0700", 400);
    SetPrice("0005", 50);
    SetPrice("0006", 8);
    // The spies come before Open, as the first count goes out while it runs.
    QSignalSpy counts(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ListTotal);
    QSignalSpy totals(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAmount);
    Open(1, "/portfolio",
         {Held("HKSE", "00700", "1000", "350"), Held("HKSE", "00005", "-300", "60"), Held("HKSE", "00006", "2000", "0")});
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.front().at(0).value<EFastTradeSwitchTab>(), FastTradeTab_Position);
    EXPECT_EQ(counts.front().at(1).toInt(), 3);
    EXPECT_EQ(list->objectName(), QStringLiteral("fast_position_widget"));
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("header_amount_num"))->text(), QStringLiteral("市值/数量"));
    EXPECT_FALSE(Action("action_stop")->isVisibleTo(list.get()));

    CFastPosition* tencent = Row(QStringLiteral("00700"));
    CFastPosition* hsbc = Row(QStringLiteral("00005"));
    CFastPosition* free = Row(QStringLiteral("00006"));
    ASSERT_TRUE(tencent && hsbc && free);
    EXPECT_EQ(tencent->objectName(), QStringLiteral("fast_position_info"));
    EXPECT_EQ(Text(tencent, "fast_label_code"), QStringLiteral("00700"));
    EXPECT_EQ(Text(tencent, "fast_label_num"), QStringLiteral("1,000"));
    // A negative quantity is a short position; it keeps its minus sign and is marked (空) as well.
    EXPECT_EQ(Text(hsbc, "fast_label_num"), QStringLiteral("-300(空)"));
    EXPECT_EQ(tencent->instrumentKey(), instrument_key("HKSE", "00700"));
    EXPECT_EQ(tencent->quantity(), 1000);

    ASSERT_TRUE(QTest::qWaitFor([&] { return tencent->priceValue() == 400 && hsbc->priceValue() == 50 && free->priceValue() == 8; },
                                15000));
    // 00700: 1,000 x 400 = 400,000, a profit of 1,000 x (400 - 350) = 50,000, and 50 / 350 =
    // 14.29%. 00005 is short: -300 x 50 = -15,000, and the fall from 60 to 50 earns 300 x 10 =
    // 3,000, or 10 / 60 = 16.67%.
    const struct
    {
        CFastPosition* row;
        const char* amount;
        const char* profit;
        const char* ratio;
    } rows[] = {
        {tencent, "400,000.00", "50,000.00", "14.29%"},
        {hsbc, "-15,000.00", "3,000.00", "16.67%"},
        {free, "16,000.00", "16,000.00", "--"}, // a cost of 0 has no ratio
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row->instrumentKey().code.toStdString());
        EXPECT_EQ(Text(r.row, "fast_label_amount"), QLatin1String(r.amount));
        EXPECT_EQ(Text(r.row, "fast_label_profit"), QLatin1String(r.profit));
        EXPECT_EQ(Text(r.row, "fast_label_ratio"), QLatin1String(r.ratio));
    }
    // The first total adds the long positions only: 400,000 + 16,000. The short one's -15,000 is
    // not in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !totals.isEmpty() && totals.last().at(0).toDouble() == 416000; }, 5000));

    ASSERT_TRUE(Push("0700", 410));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tencent->priceValue() == 410; }, 5000));
    // Ten more on 1,000 shares raise the long total from 416,000 to 426,000.
    ASSERT_TRUE(QTest::qWaitFor([&] { return totals.last().at(0).toDouble() == 426000; }, 5000));

    // Every accepted reply counts again; an empty one shows the hint.
    TradeBackEnd::Get().ServeJson("/portfolio", QJsonObject{{"products", QJsonArray{}}});
    emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows().isEmpty(); }, 5000));
    // Two counts for two replies: the price push in between changed the totals but sent no count.
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts.last().at(1).toInt(), 0);
    auto* hint = list->findChild<QToolButton*>(QStringLiteral("empty_button"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->y(), 50);
}

TEST_F(FastPositionTest, NothingIsAskedWithoutATradeToken)
{
    // Gives the login token only. The list is built by hand below, as this test needs the state
    // before the trade login.
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "login-token"));
    TradeBackEnd::Get().ServeJson("/portfolioST", QJsonObject{{"products", QJsonArray{Held("HKSE", "00700", "1", "1")}}});
    list = std::make_unique<CFastPositionWidget>();
    emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo();
    // Both refresh signals are tried, since either one could set off a request.
    emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh();
    QTest::qWait(300); // nothing is asked
    EXPECT_TRUE(TradeBackEnd::Get().At("/portfolioST").isEmpty());

    // After the trade login the next refresh asks, with the login token only (ST).
    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-token");
    emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo();
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/portfolioST"));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/portfolioST");
    EXPECT_EQ(form.value("token"), QStringLiteral("login-token"));
    EXPECT_FALSE(form.contains("tradeToken"));
    // The row appears without the list being rebuilt, so the attempts made before the trade login
    // have left it able to ask.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows().size() == 1; }, 10000));
}

TEST_F(FastPositionTest, FiveDigitHongKongCodesStayApart)
{
    Open(0, "/portfolio",
         {Held("HKSE", "00700", "100", "1"), Held("HKSE", "09988", "100", "1"), Held("HKSE", "80737", "100", "1"),
          Held("HKSE", "67890", "100", "1")});
    // The four codes must give four entries; shortening that made two of them equal would lose a
    // row.
    EXPECT_EQ(list->Store().at(0).size(), 4u);
    // A leading zero is dropped, 00700 becoming 0700, while a code using its five digits stays
    // whole: 80737 must not turn into 0737. The row goes on showing the five-digit form.
    const std::map<QString, instrument_key> expected = {
        {"00700", {"HKSE", "0700"}}, {"09988", {"HKSE", "9988"}}, {"80737", {"HKSE", "80737"}}, {"67890", {"HKSE", "67890"}}};
    for (const auto& [code, key] : expected) {
        QTest::mouseClick(Row(code), Qt::LeftButton);
        EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), key) << code.toStdString();
        EXPECT_EQ(Text(Row(code), "fast_label_code"), code);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->QuoteHandler()->SubscribedKeys().size() == 4; }, 5000));
    // Compares the exact set, so a wrongly shortened key would show up here even though the number
    // of keys is right.
    EXPECT_EQ(list->QuoteHandler()->SubscribedKeys(),
              (QSet<instrument_key>{{"HKSE", "0700"}, {"HKSE", "9988"}, {"HKSE", "80737"}, {"HKSE", "67890"}}));
}

// Each close action of 3, 100 and 1,000 shares under lots of 1 and 100 shares: the share
// it sends, or a refusal when that is no whole share or, for a fraction, less than a lot.
TEST_F(FastPositionTest, CloseActionsSendTheirShareOrSayWhyNot)
{
    const struct
    {
        const char* symbol;
        int quantity;
        int lot;
    } positions[] = {{"00101", 3, 1},   {"00102", 100, 1},   {"00103", 1000, 1},
                     {"00104", 3, 100}, {"00105", 100, 100}, {"00106", 1000, 100}};
    QJsonArray products;
    for (const auto& p : positions) {
        // Drops the first zero to get the quote code, 00101 becoming 0101, which works because the
        // symbols in the table all begin with one.
        const std::string quoteCode = std::string(p.symbol).substr(1);
        SetLot(quoteCode, p.lot);
        SetPrice(quoteCode, 10);
        products.append(Held("HKSE", p.symbol, std::to_string(p.quantity).c_str(), "9"));
    }
    Open(0, "/portfolio", products);

    const struct
    {
        const char* action;
        // The part of the position the action closes: a quarter, a third, a half, or the whole for
        // 1.
        int divisor;
    } actions[] = {{"action_cls14", 4}, {"action_cls13", 3}, {"action_cls12", 2}, {"action_cls", 1}};
    for (const auto& p : positions) {
        CFastPosition* row = Row(QLatin1String(p.symbol));
        ASSERT_NE(row, nullptr);
        // The action sends the row's price along, so the price has to be there before the first
        // click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row->priceValue() == 10; }, 15000));
        // Connected before the row is chosen, because choosing it is what brings the lot size.
        QSignalSpy lots(TradeOperationManage::GetInstance(), &TradeOperationManage::sigLotSize);
        QTest::mouseClick(row, Qt::LeftButton);
        // The refusal depends on the lot, so the buttons may only be pressed once this row's lot
        // size is in; the value of the previous row could still be the last one known.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lots.isEmpty() && lots.last().at(0).toInt() == p.lot; }, 10000))
            << p.symbol;
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(p.symbol) + " " + a.action);
            // Integer division rounds down: a third of 100 is 33, a quarter of 3 is 0.
            const int share = p.quantity / a.divisor;
            // With a lot of 100, a quarter of 100 is 25 and refused, while a quarter of 1,000 is
            // 250 and goes out, though no multiple of the lot. Closing the whole is exempt: 3
            // shares are sent even under a lot of 100.
            const bool refused = share == 0 || (a.divisor > 1 && share < p.lot);
            QSignalSpy sent(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAction);
            QSignalSpy refusals(list.get(), &PositionList::sigActionRefused);
            QTest::mouseClick(Action(a.action), Qt::LeftButton);
            EXPECT_EQ(refusals.size(), refused ? 1 : 0);
            ASSERT_EQ(sent.size(), refused ? 0 : 1);
            if (!refused) {
                // Argument 3 carries the number of shares and argument 4 the price.
                EXPECT_EQ(sent.front().at(3).toInt(), share);
                EXPECT_EQ(sent.front().at(4).toDouble(), 10);
                EXPECT_TRUE(sent.front().at(6).toBool());
            }
        }
    }
}

// The chosen row's record goes out when a stop order starts and again when a reply changes it.
TEST_F(FastPositionTest, TheChosenRowsRecordGoesOutForTheStopOrder)
{
    Open(3, "/portfolioST", {Held("HKSE", "00051", "100", "1.5"), Held("HKSE", "00052", "-40", "2")});
    // The stop action is hidden by default, so it must be switched on before it can be clicked;
    // the header then names the margin too.
    list->setStopPlVisible(true);
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("header_amount_num"))->text(),
              QStringLiteral("市值(保证金)/数量"));
    QTest::mouseClick(Row("00051"), Qt::LeftButton);
    ASSERT_TRUE(Action("action_stop")->isVisible());
    // Connected after the row was chosen, so the counts below start from the click on the stop
    // action.
    QSignalSpy info(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradePositionInfo);
    QSignalSpy orders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeOrders);
    QTest::mouseClick(Action("action_stop"), Qt::LeftButton);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.front().at(0).value<ETradeOrders>(), TradeOrders_ProfitLoss);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.front().at(0).value<instrument_key>(), instrument_key("HKSE", "0051"));
    EXPECT_EQ(info.front().at(1).value<PostionInfo>().quantity, QStringLiteral("100"));
    EXPECT_EQ(info.front().at(1).value<PostionInfo>().cost, QStringLiteral("1.5"));

    // Same code, with the quantity changed from 100 to 60 and the cost from 1.5 to 1.6, so the
    // chosen row must be recognised as the same holding and its new record sent without another
    // click.
    TradeBackEnd::Get().ServeJson("/portfolioST",
                                  QJsonObject{{"products", QJsonArray{Held("HKSE", "00051", "60", "1.6")}}});
    emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.size() == 2; }, 10000));
    EXPECT_EQ(info.last().at(1).value<PostionInfo>().quantity, QStringLiteral("60"));
    EXPECT_EQ(info.last().at(1).value<PostionInfo>().cost, QStringLiteral("1.6"));
}

// Both lists on one quote server: each push reaches both, and either may go mid-push.
TEST_F(FastPositionTest, BothListsFollowOneQuoteServerAndEitherMayGo)
{
    SetPrice("0061", 10);
    Open(0, "/portfolio", {Held("HKSE", "00061", "100", "1")});
    auto page = std::make_unique<PositionWidget>();
    page->show();
    // Looks the row up afresh at each call, so no pointer is kept to a row the page may have
    // replaced, and gives null once the page itself is gone.
    auto pageRow = [&] { return page ? page->findChild<PositionRow*>() : nullptr; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageRow() != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row("00061")->priceValue() == 10 && pageRow()->Price() == 10; }, 15000));

    // Prices run from 11 to 30 without a pause; what counts is that both lists end on the last
    // one.
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(Push("0061", 10 + i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row("00061")->priceValue() == 30 && pageRow()->Price() == 30; }, 5000));

    // The fast list goes while prices arrive; the trade page's keeps following.
    for (int i = 0; i < 30; ++i)
        Push("0061", 31 + i * 0.01);
    // Destroyed straight after the pushes, with no event loop run in between, so prices can still
    // be on their way to the list as it goes.
    list.reset();
    // The push is repeated at every poll until the page shows the price, so the check does not
    // hang on a single message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Push("0061", 40) && pageRow()->Price() == 40; }, 5000));

    // And the other way round, once the new fast list follows the instrument too.
    Open(0, "/portfolio", {Held("HKSE", "00061", "100", "1")});
    // The new list may not have subscribed yet when the first push goes out; pushing again until
    // its row shows 41 makes sure that it follows before the page is removed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Push("0061", 41) && Row("00061")->priceValue() == 41; }, 5000));
    for (int i = 0; i < 30; ++i)
        Push("0061", 42 + i * 0.01);
    page.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Push("0061", 50) && Row("00061")->priceValue() == 50; }, 5000));
}


// Where a figure is drawn: the columns of the label's picture that hold ink, left to right.
QVector<bool> InkColumns(QLabel* label)
{
    const QImage image = label->grab().toImage();
    // The top left pixel serves as the background, which holds as long as the text does not reach
    // that corner.
    const QRgb background = image.pixel(0, 0);
    QVector<bool> ink(image.width(), false);
    // A column is left at its first differing pixel, as one is enough to call it inked.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height() && !ink[x]; ++y)
            ink[x] = image.pixel(x, y) != background;
    return ink;
}

// A figure wider than its column keeps its start, sign included: a loss and a gain of the
// same size must not look alike, and the text read back stays whole.
TEST_F(FastPositionTest, AFigureTooWideForItsColumnKeepsItsSign)
{
    SetPrice("0700", 400);
    SetPrice("0005", 400);
    // Equal sizes long and short at one cost give results that differ in sign alone: 1,000 x (400
    // - 7,000,000) = -6,999,600,000 for the long one and the same amount as a gain for the short
    // one.
    Open(1, "/portfolio", {Held("HKSE", "00700", "1000", "7000000"), Held("HKSE", "00005", "-1000", "7000000")});
    CFastPosition* loss = Row(QStringLiteral("00700"));
    CFastPosition* gain = Row(QStringLiteral("00005"));
    ASSERT_TRUE(loss && gain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loss->priceValue() == 400 && gain->priceValue() == 400; }, 15000));
    EXPECT_EQ(Text(loss, "fast_label_profit"), QStringLiteral("-6,999,600,000.00"));
    EXPECT_EQ(Text(gain, "fast_label_profit"), QStringLiteral("6,999,600,000.00"));
    auto* lossLabel = loss->findChild<QLabel*>(QStringLiteral("fast_label_profit"));
    auto* gainLabel = gain->findChild<QLabel*>(QStringLiteral("fast_label_profit"));
    // Confirms that the text really is wider than its label; with a roomier column the comparison
    // below would prove nothing about cutting.
    ASSERT_GT(lossLabel->fontMetrics().horizontalAdvance(lossLabel->text()), lossLabel->width()); // the case at hand
    // Were the start cut off, both labels would show the same closing digits and their pictures
    // would match.
    EXPECT_NE(InkColumns(lossLabel), InkColumns(gainLabel));
    // A figure that fits is drawn as before, at the right.
    EXPECT_EQ(Text(loss, "fast_label_ratio"), QStringLiteral("-99.99%"));
    const QVector<bool> ratio = InkColumns(loss->findChild<QLabel*>(QStringLiteral("fast_label_ratio")));
    EXPECT_FALSE(ratio.first());
    // Ink within the last 12 columns and none in the first shows the figure at the right edge,
    // without asking for an exact pixel position.
    EXPECT_TRUE(std::any_of(ratio.end() - 12, ratio.end(), [](bool inked) { return inked; }));
}

} // namespace
