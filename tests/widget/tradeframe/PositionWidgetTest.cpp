// The trade page's position list against the loopback trading back end and the quote
// library's real data center on a loopback quote server: rows from portfolio replies, live
// prices, totals, row choice, the action group and the subscriptions it holds.
#include "PositionWidget.h"

#include "CSTStopPlObserver.h"
#include "CTradeOperIocMgr.h"
#include "CTradeStep.h"
#include "Position.h"
#include "PositionListWorld.h"
#include "LogRecorder.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using PositionListTest::Held;
using WidgetTrade::TradeBackEnd;
using WidgetTest::ModalAnswerer;

class PositionWidgetTest : public PositionListTest::PositionListWorld<PositionWidget, Position>
{
protected:
    Position* Row(const QString& code) const { return RowOf(code); }
};

TEST_F(PositionWidgetTest, ReplyRowsPricesAndTotalsThenAFailedReplyKeepsTheRows)
{
    SetPrice("0700", 400);
    SetPrice("0005", 50);
    QSignalSpy totals(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAmount);
    Open(0, "/portfolio",
         {Held("HKSE", "00700", "1000", "350", {{"loan_percent", "50"}}), Held("HKSE", "00005", "-300", "60")});
    Position* tencent = Row(QStringLiteral("00700"));
    Position* hsbc = Row(QStringLiteral("00005"));
    ASSERT_TRUE(tencent && hsbc);
    EXPECT_EQ(Text(tencent, "label_num"), QStringLiteral("1,000"));
    EXPECT_EQ(Text(hsbc, "label_num"), QStringLiteral("-300(空)"));
    EXPECT_TRUE(list->findChild<QToolButton*>(QStringLiteral("empty_button"))->isHidden());

    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(tencent, "label_price") == "400.000" && Text(hsbc, "label_price") == "50.000"; },
                                15000));
    EXPECT_EQ(Text(tencent, "label_amount"), QStringLiteral("400,000.00"));
    EXPECT_EQ(Text(tencent, "label_profit"), QStringLiteral("50,000.00"));
    EXPECT_EQ(Text(tencent, "label_ratio"), QStringLiteral("14.29%"));
    EXPECT_EQ(Text(hsbc, "label_profit"), QStringLiteral("3,000.00"));
    EXPECT_EQ(Text(hsbc, "label_ratio"), QStringLiteral("16.67%"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !totals.isEmpty() && totals.last().at(0).toDouble() == 400000; }, 5000));
    EXPECT_EQ(totals.last().at(1).toDouble(), 200000 - 15000); // half of the long, plus the short
    EXPECT_EQ(totals.last().at(2).toDouble(), -15000);
    EXPECT_EQ(totals.last().at(3).toDouble(), 50000 + 3000);

    // A pushed price reaches the row and the totals.
    ASSERT_TRUE(Push("0700", 410));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(tencent, "label_price") == "410.000"; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return totals.last().at(0).toDouble() == 410000; }, 5000));

    // A refused reply and a transport failure leave the rows as they are.
    for (const int status : {5, -1}) {
        if (status > 0)
            TradeBackEnd::Get().ServeJson("/portfolio", QJsonObject{{"products", QJsonArray{}}}, status, "busy");
        else
            TradeBackEnd::Get().Serve("/portfolio", KestTest::HttpReply::json("{}", 500));
        const int before = TradeBackEnd::Get().At("/portfolio").size();
        KestTest::LogRecorder log;
        list->reqPositionDetails();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/portfolio", before + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages().filter("position details").isEmpty(); }));
        EXPECT_EQ(Rows().size(), 2) << status;
        EXPECT_EQ(Text(Row(QStringLiteral("00700")), "label_price"), QStringLiteral("410.000")) << status;
    }

    // An empty reply clears the list and shows the hint.
    TradeBackEnd::Get().ServeJson("/portfolio", QJsonObject{{"products", QJsonArray{}}});
    list->reqPositionDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows().isEmpty(); }, 5000));
    auto* hint = list->findChild<QToolButton*>(QStringLiteral("empty_button"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("暂无持仓"));
    EXPECT_EQ(hint->y(), 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return totals.last().at(0).toDouble() == 0; }, 5000));
}

// Every list takes every portfolio reply, whoever asked for it (another window, an account
// observer): the row the user chose stays chosen with its actions open while it is held, and
// goes once the position has gone.
TEST_F(PositionWidgetTest, AReplyAskedElsewhereKeepsTheChosenRowAndItsActions)
{
    Open(0, "/portfolio", {Held("HKSE", "00700", "1000", "350"), Held("HKSE", "00005", "400", "60")});
    QTest::mouseClick(Row(QStringLiteral("00005")), Qt::LeftButton);
    ASSERT_TRUE(Row(QStringLiteral("00005"))->isChecked());
    auto* closeAll = list->findChild<QPushButton*>(QStringLiteral("action_cls"));
    ASSERT_TRUE(closeAll && closeAll->isVisible());

    const struct
    {
        const char* held00005; // empty: sold
        bool chosen;
    } replies[] = {{"400", true}, {"", false}};
    for (const auto& r : replies) {
        SCOPED_TRACE(r.held00005);
        QJsonArray products{Held("HKSE", "00700", "1000", "350")};
        if (*r.held00005)
            products.append(Held("HKSE", "00005", r.held00005, "60"));
        TradeBackEnd::Get().ServeJson("/portfolio", QJsonObject{{"products", products}});
        const int before = TradeBackEnd::Get().At("/portfolio").size();
        emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh(); // as after an order elsewhere
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/portfolio", before + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Rows().size() == (r.chosen ? 2 : 1) && Row(QStringLiteral("00700")); }, 5000));
        Position* row = Row(QStringLiteral("00005"));
        EXPECT_EQ(row != nullptr && row->isChecked(), r.chosen);
        EXPECT_EQ(closeAll->isVisible(), r.chosen);
    }
}

// The stop-profit/stop-loss action opens the ST account's stop panel: no other kind has one,
// and mainland A-shares take no stop orders.
TEST_F(PositionWidgetTest, OnlyTheStAccountOffersTheStopActionAndNotForAShares)
{
    const struct
    {
        int kind;
        const char* path;
    } cases[] = {{0, "/portfolio"}, {1, "/portfolio"}, {2, "/portfolioIB"}, {3, "/portfolioST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind, c.path, {Held("HKSE", "00011", "100", "90"), Held("SH", "600000", "500", "10")});
        QTest::mouseClick(Row("600000"), Qt::LeftButton);
        ASSERT_TRUE(list->findChild<QWidget*>(QStringLiteral("action_group"))->isVisible());
        EXPECT_FALSE(Action("action_stop")->isVisible());
        QTest::mouseClick(Row("00011"), Qt::LeftButton);
        ASSERT_TRUE(Action("action_cls")->isVisible());
        EXPECT_EQ(Action("action_stop")->isVisible(), c.kind == 3);
        if (c.kind != 3)
            continue;
        QSignalSpy orders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeOrders);
        QSignalSpy info(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradePositionInfo);
        ModalAnswerer answerer; // the reminder of waiting orders, if the observer tells one
        QTest::mouseClick(Action("action_stop"), Qt::LeftButton);
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders.front().at(0).value<ETradeOrders>(), TradeOrders_ProfitLoss);
        ASSERT_EQ(info.size(), 1);
        EXPECT_EQ(info.front().at(1).value<PostionInfo>().quantity, QStringLiteral("100"));
    }
}

TEST_F(PositionWidgetTest, FiveDigitHongKongCodesKeepTheirOwnRowsAndTradeInstruments)
{
    Open(0, "/portfolio",
         {Held("HKSE", "00700", "100", "1"), Held("HKSE", "09988", "100", "1"), Held("HKSE", "80737", "100", "1"),
          Held("HKSE", "67890", "100", "1")});
    EXPECT_EQ(list->Store().at(0).size(), 4u);
    const std::map<QString, instrument_key> expected = {
        {"00700", {"HKSE", "0700"}}, {"09988", {"HKSE", "9988"}}, {"80737", {"HKSE", "80737"}}, {"67890", {"HKSE", "67890"}}};
    for (const auto& [code, key] : expected) {
        QSignalSpy orders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeOrders);
        QTest::mouseClick(Row(code), Qt::LeftButton);
        EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), key) << code.toStdString();
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders.front().at(0).value<ETradeOrders>(), TradeOrders_Panel);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->QuoteHandler()->SubscribedKeys().size() == 4; }, 5000));
    EXPECT_EQ(list->QuoteHandler()->SubscribedKeys(),
              (QSet<instrument_key>{{"HKSE", "0700"}, {"HKSE", "9988"}, {"HKSE", "80737"}, {"HKSE", "67890"}}));
}

TEST_F(PositionWidgetTest, ActionsSendTheirShareOfThePositionOrSayWhyNot)
{
    SetPrice("0011", 100);
    // Lots of one share: only a fraction of no whole share is refused here.
    for (const char* code : {"0011", "0012", "0013"})
        SetLot(code, 1);
    Open(0, "/portfolio",
         {Held("HKSE", "00011", "100", "90"), Held("HKSE", "00012", "-10", "50"), Held("HKSE", "00013", "3", "10"),
          Held("SH", "600000", "500", "10")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(Row("00011"), "label_price") == "100.000"; }, 15000));
    const struct
    {
        const char* code;
        const char* action;
        int quantity; // 0: refused
        bool isLong;
    } cases[] = {
        {"00011", "action_cls14", 25, true}, {"00011", "action_cls13", 33, true}, {"00011", "action_cls12", 50, true},
        {"00011", "action_cls", 100, true},  {"00012", "action_cls14", -2, false}, {"00012", "action_cls", -10, false},
        {"00013", "action_cls14", 0, true},  {"00013", "action_cls13", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.action);
        Position* row = Row(QLatin1String(c.code));
        if (!row->isChecked())
            QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(list->findChild<QWidget*>(QStringLiteral("action_group"))->isVisible());
        QSignalSpy actions(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAction);
        QTest::mouseClick(Action(c.action), Qt::LeftButton);
        if (c.quantity == 0) {
            EXPECT_TRUE(actions.isEmpty());
            EXPECT_NE(list->findChild<QWidget*>(QStringLiteral("position_refusal")), nullptr);
            continue;
        }
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions.front().at(3).toInt(), c.quantity);
        EXPECT_EQ(actions.front().at(6).toBool(), c.isLong);
        EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument().code, row->Key().code.mid(1));
        if (c.code == std::string("00011")) {
            EXPECT_EQ(actions.front().at(4).toDouble(), 100);
        }
    }

    // Clicking the open row again closes its action group.
    if (!Row("00011")->isChecked())
        QTest::mouseClick(Row("00011"), Qt::LeftButton);
    ASSERT_TRUE(list->findChild<QWidget*>(QStringLiteral("action_group"))->isVisible());
    QTest::mouseClick(Row("00011"), Qt::LeftButton);
    EXPECT_FALSE(list->findChild<QWidget*>(QStringLiteral("action_group"))->isVisible());
}

// The columns start at their set widths and grow with their widest figure, which shows
// whole, sign included; a list narrower than its columns scrolls to every column and to
// the last action.
TEST_F(PositionWidgetTest, FiguresShowWholeAndEveryColumnStaysReachable)
{
    const auto visibleWidths = [&] {
        QList<int> widths;
        for (const Position::Column& column : Position::Columns()) {
            auto* caption = list->findChild<QPushButton*>(QLatin1String(column.header));
            if (!caption->isHidden())
                widths << caption->width();
        }
        return widths;
    };
    SetPrice("0061", 1.5);
    SetPrice("0062", 12);
    Open(0, "/portfolio", {Held("HKSE", "00062", "100", "11")});
    // The skin's size of the list's text.
    QFont font = list->font();
    font.setPixelSize(12);
    list->setFont(font);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(Row("00062"), "label_price") == "12.000"; }, 15000));
    // Short figures keep the widths the columns start with: 626 pixels (the caption set
    // anew fits the columns to the new size), in a list no wider than they are.
    const QList<int> own{126, 80, 70, 70, 70, 70, 70, 70};
    list->resize(600, 352);
    list->setStopPlVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWidths() == own; }, 5000));
    // A wider list shares its room among them, in proportion.
    const int bar = list->findChild<QScrollArea*>(QStringLiteral("scrollArea"))->verticalScrollBar()->sizeHint().width();
    list->resize(1252 + bar, 352);
    const QList<int> doubled{252, 160, 140, 140, 140, 140, 140, 140};
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWidths() == doubled; }, 5000));
    list->resize(600, 352);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWidths() == own; }, 5000));

    TradeBackEnd::Get().ServeJson(
        "/portfolio", QJsonObject{{"products", QJsonArray{Held("HKSE", "00061", "1000000", "61.3"),
                                                          Held("HKSE", "00062", "100", "11")}}});
    list->reqPositionDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row("00061") && Text(Row("00061"), "label_price") == "1.500"; }, 15000));
    Position* large = Row("00061");
    EXPECT_EQ(Text(large, "label_profit"), QStringLiteral("-59,800,000.00"));
    EXPECT_EQ(Text(large, "label_ratio"), QStringLiteral("-97.55%"));
    for (Position* row : Rows()) {
        for (const char* name : {"label_code", "label_num", "label_profit", "label_ratio", "label_amount", "label_price",
                                 "label_cost"}) {
            auto* label = row->findChild<QLabel*>(QLatin1String(name));
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + label->indent())
                << name << " " << label->text().toStdString();
        }
    }
    // Header and rows keep their columns aligned.
    for (const Position::Column& column : Position::Columns()) {
        if (QByteArray(column.header) == "header_code" || QByteArray(column.header) == "header_avail")
            continue;
        EXPECT_EQ(list->findChild<QPushButton*>(QLatin1String(column.header))->width(),
                  large->findChild<QLabel*>(QLatin1String(column.label))->width())
            << column.header;
    }

    // At the width the trade page leaves, the last column and the last action are reached
    // by scrolling.
    list->resize(500, 352);
    QTest::mouseClick(large, Qt::LeftButton);
    QScrollBar* sideways = list->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sideways->isVisible() && sideways->maximum() > 0; }, 5000));
    sideways->setValue(sideways->maximum());
    const QRect shown = list->viewport()->rect();
    for (QWidget* widget : {static_cast<QWidget*>(large->findChild<QLabel*>(QStringLiteral("label_cost"))),
                            static_cast<QWidget*>(Action("action_cls"))}) {
        const auto inView = [&] {
            return shown.contains(QRect(widget->mapTo(list->viewport(), QPoint(0, 0)), widget->size()));
        };
        EXPECT_TRUE(QTest::qWaitFor(inView, 5000)) << widget->objectName().toStdString();
    }
}

// A refused close action is told over the list, wherever the list's window stands.
TEST_F(PositionWidgetTest, ARefusalIsToldOverTheList)
{
    SetLot("0013", 1);
    Open(0, "/portfolio", {Held("HKSE", "00013", "3", "10")});
    list->move(400, 300);
    QTest::mouseClick(Row("00013"), Qt::LeftButton);
    QTest::mouseClick(Action("action_cls14"), Qt::LeftButton);
    auto* toast = list->findChild<QWidget*>(QStringLiteral("position_refusal"));
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->isVisible());
    const QRect over(list->mapToGlobal(QPoint(0, 0)), list->size());
    EXPECT_TRUE(over.contains(toast->frameGeometry().center()))
        << toast->frameGeometry().x() << "," << toast->frameGeometry().y();
    EXPECT_EQ(toast->frameGeometry().top(), over.top() + 50);
    EXPECT_LE(qAbs(toast->frameGeometry().center().x() - over.center().x()), 1);
}

TEST_F(PositionWidgetTest, FuturesAndCfdsOfTheStAccount)
{
    SetPrice("HSI2501", 20000);
    SetPrice("0021", 50);
    QSignalSpy totals(CGlobalVar::GetInstance(), &CGlobalVar::Signal_SxaoPositionAmount);
    Open(3, "/portfolioST",
         {Held("HKEX", "HSI2501", "2", "19900",
               {{"asset_type", "ContractFutures"}, {"contract_unit", "50"}, {"future_initial", "100000"}, {"future_type", "HSI"}}),
          Held("HKSE", "00021", "-100", "60", {{"asset_type", "CfdOnStock"}})});
    Position* future = Row(QStringLiteral("HSI2501"));
    Position* cfd = Row(QStringLiteral("00021"));
    ASSERT_TRUE(future && cfd);
    EXPECT_EQ(Text(future, "label_num"), QStringLiteral("2张"));
    EXPECT_TRUE(cfd->IsCfd());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(future, "label_price") == "20000.000" && Text(cfd, "label_price") == "50.000"; },
                                15000));
    EXPECT_EQ(Text(future, "label_amount"), QStringLiteral("200,000.00"));
    EXPECT_EQ(Text(future, "label_profit"), QStringLiteral("10,000.00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !totals.isEmpty() && totals.last().at(1).toDouble() == 2000000; }, 5000));
    EXPECT_EQ(totals.last().at(0).toDouble(), 0);
    EXPECT_EQ(totals.last().at(2).toDouble(), -5000);
    EXPECT_EQ(totals.last().at(4).toDouble(), 10000 + 1000);
}

TEST_F(PositionWidgetTest, ANewReplySubscribesOnlyWhatEnteredAndCancelsOnlyWhatLeft)
{
    SetPrice("0031", 10);
    SetPrice("0032", 20);
    SetPrice("0033", 30);
    Open(0, "/portfolio", {Held("HKSE", "00031", "100", "1"), Held("HKSE", "00032", "100", "1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return DynaRequests("0031", quote::SubOn) == 1 && DynaRequests("0032", quote::SubOn) == 1; },
                                15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(Row("00032"), "label_price") == "20.000"; }, 15000));

    TradeBackEnd::Get().ServeJson("/portfolio",
                                  QJsonObject{{"products", QJsonArray{Held("HKSE", "00032", "200", "1"), Held("HKSE", "00033", "100", "1")}}});
    list->reqPositionDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row("00033") && !Row("00031"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return DynaRequests("0033", quote::SubOn) == 1 && DynaRequests("0031", quote::SubOff) == 1; },
                                15000));
    // The row that stayed shows its price at once and stays subscribed once.
    EXPECT_EQ(Text(Row("00032"), "label_price"), QStringLiteral("20.000"));
    list->findChild<QScrollArea*>(QStringLiteral("scrollArea"))->verticalScrollBar()->setValue(1);
    list->resize(700, 300);
    QTest::qWait(200); // nothing is subscribed again
    EXPECT_EQ(DynaRequests("0032", quote::SubOn), 1);
    EXPECT_EQ(DynaRequests("0032", quote::SubOff), 0);
    EXPECT_EQ(DynaRequests("0033", quote::SubOn), 1);
}

TEST_F(PositionWidgetTest, DestroyingTheListWhilePricesArePushedIsClean)
{
    SetPrice("0041", 10);
    Open(0, "/portfolio", {Held("HKSE", "00041", "100", "1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(Row("00041"), "label_price") == "10.000"; }, 15000));
    for (int i = 0; i < 50; ++i)
        Push("0041", 10 + i * 0.01);
    list.reset();
    QTest::qWait(200); // pushes still on their way reach a list that is gone
    for (int i = 0; i < 20; ++i)
        Push("0041", 11);
    QTest::qWait(200); // and so do later ones

    EXPECT_TRUE(QTest::qWaitFor([&] { return DynaRequests("0041", quote::SubOff) >= 1; }, 5000));
}

TEST_F(PositionWidgetTest, TheStopOrderObserverIsAskedAndItsConflictsStopTheCloseActions)
{
    SetLot("0052", 1);
    Open(3, "/portfolioST",
         {Held("HKSE", "00051", "100", "1"), Held("HKSE", "00052", "-40", "1", {{"asset_type", "CfdOnStock"}})});
    WidgetTest::StubStopPlObserver observer;
    QTest::mouseClick(Row("00051"), Qt::LeftButton);
    QTest::mouseClick(Row("00052"), Qt::LeftButton);
    // Each check change resets the payload (the row switched off, then the one switched on).
    EXPECT_EQ(observer.resets, 3);
    EXPECT_EQ(observer.requested, (QList<instrument_key>{{"HKSE", "0051"}, {"HKSE", "0052"}}));
    EXPECT_EQ(observer.kinds, (QList<int>{0, 1}));
    EXPECT_EQ(observer.tips, (QList<bool>{true, true}));

    const struct
    {
        bool pending;
        bool stopLimit;
        const char* action;
        int tipMode; // -1: no tip
        bool sendsAction;
        bool switchesPanel;
    } cases[] = {
        {false, false, "action_cls12", -1, true, false}, {true, false, "action_cls12", -1, true, false},
        {false, true, "action_cls", 0, false, false},    {false, false, "action_stop", -1, false, true},
        {true, false, "action_stop", 1, false, true},    {false, true, "action_stop", 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " pending " + std::to_string(c.pending) + " stop " + std::to_string(c.stopLimit));
        observer.pending = c.pending;
        observer.stopLimit = c.stopLimit;
        QSignalSpy actions(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAction);
        QSignalSpy orders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeOrders);
        ModalAnswerer answerer;
        QTest::mouseClick(Action(c.action), Qt::LeftButton);
        EXPECT_EQ(actions.size(), c.sendsAction ? 1 : 0);
        if (c.sendsAction) {
            EXPECT_EQ(actions.front().at(3).toInt(), -20);
        }
        EXPECT_EQ(orders.size(), c.switchesPanel ? 1 : 0);
        if (c.tipMode < 0) {
            // A tip would be open by now: popups are shown at once.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_TRUE(answerer.seen.isEmpty());
            continue;
        }
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, QStringLiteral("COrderAddTipDlg"));
        const QString text = c.tipMode == 0 ? QStringLiteral("对止损委托撤单后，才可对其进行新的委托。")
                                            : QStringLiteral("对排队中委托撤单后，才可对其进行止损委托。");
        EXPECT_TRUE(answerer.seen.front().labels.contains(text)) << answerer.seen.front().labels.join('|').toStdString();
    }
}

// The ST reminder and the close block judge by the chosen row's own orders: the ST panel's
// search asks the same observer about another instrument meanwhile, which changes neither.
// Before the back end's word on the row is in, a close waits for it.
TEST_F(PositionWidgetTest, TheChosenRowsOwnOrdersDecideItsCloseAndItsStopReminder)
{
    Open(3, "/portfolioST",
         {Held("NASDAQ", "AAPL", "100", "180"), Held("HKSE", "00700", "200", "350"), Held("HKSE", "00005", "400", "60"),
          Held("HKSE", "00388", "100", "300")});
    // AAPL has a stop pair waiting, 腾讯控股 nothing; what is asked about 港交所 is refused,
    // and 汇丰控股's first word too (the back end was busy), its next one not.
    auto askedOf00005 = std::make_shared<int>(0);
    TradeBackEnd::Get().Handle("/portfolioSymbolST", [askedOf00005](const KestTest::HttpRequestRecord& request) {
        const QString symbol = request.form().value(QStringLiteral("symbol"));
        if (symbol.endsWith(QLatin1String("388")) || (symbol.endsWith(QLatin1String("005")) && ++*askedOf00005 == 1))
            return KestTest::HttpReply::json(R"({"status":1,"info":"busy","data":{}})");
        return KestTest::HttpReply::json(
            QStringLiteral(R"({"status":0,"data":{"symbol":"%1","exchange":"%2","uic":"211","has_stop_limit":"%3"}})")
                .arg(symbol, request.form().value(QStringLiteral("exchange")),
                     symbol == QLatin1String("AAPL") ? QStringLiteral("1") : QStringLiteral("0"))
                .toUtf8());
    });
    std::unique_ptr<CSTStopPlObserver> observer(qobject_cast<CSTStopPlObserver*>(
        CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(3, TradeOper_Observer)));
    ASSERT_NE(observer, nullptr);
    const auto knownOf = [&](const instrument_key& key) {
        return QTest::qWaitFor([&] { return observer->HasOrdersOf(key, 0).has_value(); }, 10000);
    };
    const instrument_key aapl(QStringLiteral("NASDAQ"), QStringLiteral("AAPL"));
    const instrument_key tencent(QStringLiteral("HKSE"), QStringLiteral("0700"));

    const struct
    {
        const char* row;
        instrument_key rowKey;
        instrument_key searched;
        bool blocked;
    } cases[] = {
        {"AAPL", aapl, tencent, true},
        {"00700", tencent, aapl, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QTest::mouseClick(Row(QLatin1String(c.row)), Qt::LeftButton);
        ASSERT_TRUE(knownOf(c.rowKey));
        observer->RequestPosition(c.searched, 0, false); // as a search in the ST order panel asks
        ASSERT_TRUE(knownOf(c.searched));

        QSignalSpy actions(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAction);
        {
            ModalAnswerer answerer;
            QTest::mouseClick(Action("action_cls"), Qt::LeftButton);
            EXPECT_EQ(actions.size(), c.blocked ? 0 : 1);
            if (c.blocked) {
                ASSERT_TRUE(answerer.WaitAnswered(1));
                EXPECT_EQ(answerer.seen.front().className, QStringLiteral("COrderAddTipDlg"));
                EXPECT_TRUE(answerer.seen.front().labels.contains(QStringLiteral("对止损委托撤单后，才可对其进行新的委托。")));
            } else {
                EXPECT_TRUE(answerer.seen.isEmpty());
            }
        }
        {
            ModalAnswerer answerer;
            QTest::mouseClick(Action("action_stop"), Qt::LeftButton);
            if (c.blocked) {
                ASSERT_TRUE(answerer.WaitAnswered(1));
                EXPECT_TRUE(answerer.seen.front().labels.contains(QStringLiteral("对排队中委托撤单后，才可对其进行止损委托。")));
            } else {
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                EXPECT_TRUE(answerer.seen.isEmpty());
            }
        }
    }

    // The word on the chosen row had not come when 全平 was pressed: the close asks again and
    // waits; 汇丰控股's comes and the close goes on at once, 港交所's never does and the close
    // goes on after the wait (the back end still refuses what waiting orders hold).
    const struct
    {
        const char* row;
        bool answered;
    } waits[] = {{"00005", true}, {"00388", false}};
    for (const auto& w : waits) {
        SCOPED_TRACE(w.row);
        const int asked = TradeBackEnd::Get().At("/portfolioSymbolST").size();
        QTest::mouseClick(Row(QLatin1String(w.row)), Qt::LeftButton);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/portfolioSymbolST", asked + 1));
        QSignalSpy refusals(list.get(), &PositionList::sigActionRefused);
        QSignalSpy actions(CGlobalVar::GetInstance(), &CGlobalVar::Signal_PositionAction);
        ModalAnswerer answerer;
        QTest::mouseClick(Action("action_cls"), Qt::LeftButton);
        EXPECT_TRUE(actions.isEmpty()) << "not before the word";
        EXPECT_TRUE(TradeBackEnd::Get().WaitFor("/portfolioSymbolST", asked + 2));
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !actions.isEmpty(); }, 10000));
        EXPECT_EQ(actions.size(), 1);
        if (!w.answered) {
            EXPECT_GE(waited.elapsed(), 2500) << "only after the wait for the word";
        }
        EXPECT_TRUE(refusals.isEmpty());
        EXPECT_TRUE(answerer.seen.isEmpty());
    }
}

} // namespace
