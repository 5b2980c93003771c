/*
 * Drives the order and deal history pages against a scripted back end and reads the results off
 * their buttons, table and recorded requests. A page is shown with a given clock, sends its date
 * range when shown or queried, and fills the table from the answer. The tests set the reply before
 * they trigger a request, then wait for the request or for the row signal, and last compare the
 * form that was sent. Other tests cover late answers, the shared calendar menu, the change of day
 * at midnight and the drawing of the market badge.
 */
#include "EmptyPrompt.h"
#include "HistoryDealView.h"
#include "HistoryEntrustView.h"
#include "RecordsTestSupport.h"
#include "RecordDatesSupport.h"
#include "TodayDealView.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace RecordsTest;
using Form = QMap<QString, QString>;
using KestTest::HttpReply;

// n records of the kind's back end, numbered from 1.
QJsonArray Records(int kind, int n)
{
    // Cycles through the sample records of the kind and gives each copy its own order number. The
    // days run from 22 + 0 to 22 + 7, for example the 23rd for the first record and the 22nd for
    // the eighth, so they stay within the week the pages ask for.
    QJsonArray records;
    for (int i = 1; i <= n; ++i) {
        QJsonObject record = OrdersOf(kind)[i % OrdersOf(kind).size()].toObject();
        record["order_no"] = QStringLiteral("H%1").arg(i);
        record["create_time"] = QStringLiteral("2024-05-%1 10:00:00").arg(22 + i % 8);
        records.append(record);
    }
    return records;
}

// The fixed size keeps the layout, and with it the mouse positions, the same for each test.
template <class View>
std::unique_ptr<View> ShownPage(int kind, const QJsonArray& records)
{
    return ShownHistoryPage<View>(kind, records, QSize(900, 300));
}

TEST(HistoryViews, FirstShowAsksForTheLastWeekAtEachBackEnd)
{
    const Form week = {{"token", kLoginToken}, {"from_trade_date", "2024-05-22"}, {"to_trade_date", "2024-05-29"}};
    // Copies the common week fields and adds what a single back end wants, so the comparison
    // covers the whole form and a surplus field fails as well.
    const auto with = [&](const Form& extra) {
        Form form = week;
        for (auto it = extra.begin(); it != extra.end(); ++it)
            form.insert(it.key(), it.value());
        return form;
    };
    // Kind 3 is paged by the last order id instead of a page number, and the deal pages add
    // category 1 to the request.
    const struct
    {
        int kind;
        bool deals;
        int served;
        Form form;
        int columns;
    } cases[] = {
        {0, false, 100, with({{"page", "1"}, {"page_size", "100"}}), 8},
        {1, true, 3, with({{"category", "1"}, {"page", "1"}, {"page_size", "100"}}), 8},
        {2, false, 2, with({{"page", "1"}, {"page_size", "100"}}), 8},
        {2, true, 1, with({{"category", "1"}, {"page", "1"}, {"page_size", "100"}}), 8},
        {3, false, 5, with({{"skip_order_id", "0"}, {"page_size", "100"}}), 9},
        {3, true, 4, with({{"skip_order_id", "0"}, {"category", "1"}, {"page_size", "100"}}), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.deals ? " deals" : " orders"));
        std::unique_ptr<CBaseHistoryView> view;
        if (c.deals)
            view = ShownPage<HistoryDealView>(c.kind, Records(c.kind, c.served));
        else
            view = ShownPage<HistoryEntrustView>(c.kind, Records(c.kind, c.served));
        EXPECT_EQ(view->FromButton()->text(), QStringLiteral("2024-05-22"));
        EXPECT_EQ(view->ToButton()->text(), QStringLiteral("2024-05-29"));
        // Showing the page must ask exactly once; a second request would mean that both the
        // construction and the show had triggered one.
        ASSERT_EQ(TradeBackEnd::Get().At(PathsOf(c.kind).history).size(), 1);
        EXPECT_EQ(TradeBackEnd::Get().LastForm(PathsOf(c.kind).history), c.form);
        EXPECT_EQ(view->Model()->rowCount(), c.served);
        EXPECT_EQ(view->Model()->columnCount(), c.columns);
        EXPECT_EQ(view->Table()->columnWidth(0), CBaseRecordView::kMarketColumnWidth);
        // Kind 3 has an additional column at index 1, which is why its name is read from column 3
        // below and from column 2 for the others.
        if (c.kind == 3) {
            EXPECT_EQ(view->Table()->columnWidth(1), 40);
        }
        EXPECT_EQ(view->Rows().constLast().value(c.kind == 3 ? 3 : 2),
                  Records(c.kind, c.served).last().toObject()["name"].toString());
        EXPECT_FALSE(view->Prompt()->isVisible());
        EXPECT_EQ(view->Headers().value(c.columns - 1), c.deals ? QStringLiteral("成交时间") : QStringLiteral("委托时间"));
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                  c.deals ? QStringLiteral("历史成交") : QStringLiteral("历史委托"));
    }
}

TEST(HistoryViews, QuerySendsTheButtonDatesAsTheyStandAndEmptyShowsThePrompt)
{
    const auto view = ShownPage<HistoryEntrustView>(0, Records(0, 2));
    view->FromButton()->setText(QStringLiteral("2024-06-01"));
    view->ToButton()->setText(QStringLiteral("2024-06-10"));
    // The empty answer is set up before the press, and so is the spy: a reply that came earlier
    // would be missed by the wait.
    TradeBackEnd::Get().ServeJson(PathsOf(0).history, {{"list", QJsonArray()}});
    QSignalSpy rows(view.get(), &CBaseRecordView::SigDataRows);
    QTest::mouseClick(view->QueryButton(), Qt::LeftButton);
    ASSERT_TRUE(rows.wait(30000));
    EXPECT_EQ(TradeBackEnd::Get().LastForm(PathsOf(0).history).value(QStringLiteral("from_trade_date")),
              QStringLiteral("2024-06-01"));
    EXPECT_EQ(TradeBackEnd::Get().LastForm(PathsOf(0).history).value(QStringLiteral("to_trade_date")),
              QStringLiteral("2024-06-10"));
    EXPECT_EQ(view->Model()->rowCount(), 0);
    EXPECT_TRUE(view->Prompt()->isVisible());
    EXPECT_EQ(view->Prompt()->findChild<QLabel*>(QStringLiteral("text_label"))->text(), QStringLiteral("暂无委托记录"));
    EXPECT_EQ(view->Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // A failed request keeps the rows; showing again asks again for the same dates.
    view->slotGetDatas(QVector<QStringList>(3, QStringList{"HKEX", "00700"}));
    // A non-zero status makes this a refusal and not an empty list, which would have cleared the
    // table.
    TradeBackEnd::Get().ServeJson(PathsOf(0).history, {}, 1, QStringLiteral("忙"));
    view->hide();
    view->show();
    // The third request in all: the first show, the query and this second show.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathsOf(0).history, 3));
    QTest::qWait(50); // the refusal changes nothing

    EXPECT_EQ(view->Model()->rowCount(), 3);
    EXPECT_EQ(TradeBackEnd::Get().LastForm(PathsOf(0).history).value(QStringLiteral("from_trade_date")),
              QStringLiteral("2024-06-01"));
}

// A start after the end is refused with a message, and nothing is asked; the rows stay.
TEST(HistoryViews, StartAfterTheEndIsRefused)
{
    const auto view = ShownPage<HistoryEntrustView>(0, Records(0, 2));
    view->FromButton()->setText(QStringLiteral("2024-06-10"));
    view->ToButton()->setText(QStringLiteral("2024-06-01"));
    QTest::mouseClick(view->QueryButton(), Qt::LeftButton);
    QLabel* said = ShownToastText("history_dates_refused");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), QStringLiteral("开始日期不能晚于结束日期"));
    CloseToasts("history_dates_refused");
    QTest::qWait(100); // nothing is asked
    // The count is read after the short wait, so a request sent with a delay would be noticed too.
    EXPECT_EQ(TradeBackEnd::Get().At(PathsOf(0).history).size(), 1) << "only the first show asked";
    EXPECT_EQ(view->Model()->rowCount(), 2);
}

// Whatever order the answers come in, only the dates asked last fill the table, at each
// back end; an earlier query's answer neither replaces nor empties it.
TEST(HistoryViews, OnlyTheLatestQueryFillsTheTable)
{
    for (const int kind : {0, 2, 3}) {
        SCOPED_TRACE(kind);
        const auto view = ShownPage<HistoryEntrustView>(kind, Records(kind, 1));
        // The earlier query (from 1 May) is answered last, with more rows.
        TradeBackEnd::Get().Handle(PathsOf(kind).history, [kind](const KestTest::HttpRequestRecord& request) {
            // The handler tells the two queries apart by their start date and gives them different
            // row counts, 5 and 2, so the table shows whose answer filled it.
            const bool early = request.form().value(QStringLiteral("from_trade_date")) == QLatin1String("2024-05-01");
            HttpReply reply = HttpReply::json(
                QJsonDocument(QJsonObject{{"status", 0}, {"data", QJsonObject{{"list", Records(kind, early ? 5 : 2)}}}})
                    .toJson(QJsonDocument::Compact));
            // Delays just the first query's answer, which turns the order of the answers round.
            reply.delayMs = early ? 900 : 0;
            return reply;
        });
        QVector<int> seen;
        QObject::connect(view.get(), &CBaseRecordView::SigDataRows, view.get(), [&seen](int rows) { seen << rows; });
        const int asked = TradeBackEnd::Get().At(PathsOf(kind).history).size();
        view->FromButton()->setText(QStringLiteral("2024-05-01"));
        view->slotQuer();
        // The first request has to reach the server before the second is sent; otherwise the delay
        // would not prove which one was overtaken.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathsOf(kind).history, asked + 1));
        view->FromButton()->setText(QStringLiteral("2024-05-20"));
        view->slotQuer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 30000));
        // Long enough for the earlier answer to have come and gone.
        QTest::qWait(1500);
        // One signal in total: the late answer with 5 rows is dropped before it is announced, not
        // just overwritten.
        EXPECT_EQ(seen, QVector<int>({2}));
        EXPECT_EQ(view->Model()->rowCount(), 2);
    }
}

// The dates on the buttons, which go out as they stand, have ASCII digits whatever the
// system locale (a child run checks an Arabic one).
TEST(HistoryViews, ButtonDatesInAsciiDigits)
{
    // Set in the child run alone. There the locale must really be Arabic, or the run would pass
    // without having tested anything.
    if (!RecordDatesTest::ProbedLocale().isEmpty()) {
        ASSERT_EQ(QLocale::system().language(), QLocale::Arabic) << "the child run's locale did not take";
    }
    StartAccount(0);
    HistoryEntrustView view(nullptr, &HistoryToday);
    EXPECT_EQ(view.FromButton()->text(), QStringLiteral("2024-05-22"));
    EXPECT_EQ(view.ToButton()->text(), QStringLiteral("2024-05-29"));
    // No menu has been opened yet, and the date is expected on the end button.
    view.sloyUpdateButtonDate(QDate(2024, 6, 3));
    EXPECT_EQ(view.ToButton()->text(), QStringLiteral("2024-06-03"));
}

TEST(HistoryViews, ButtonDatesInAsciiDigitsUnderAnArabicLocale)
{
    // Starts the test above by its full name in a child process, since the system locale is
    // settled at start-up. Renaming that test means changing this string as well.
    EXPECT_TRUE(RecordDatesTest::PassesUnderSystemLocale(QStringLiteral("HistoryViews.ButtonDatesInAsciiDigits"),
                                                         QStringLiteral("ar_EG.UTF-8")));
}

// Today is the market's day, whatever zone the machine keeps.
TEST(HistoryViews, TodayIsTheMarketsDay)
{
    RecordDatesTest::MachineDayApartFromMarket zone;
    // If the machine's day and the market's day were the same, the test could not tell which one
    // the page uses.
    ASSERT_TRUE(zone.Apart());
    StartAccount(0);
    // Built without a clock of its own, so the page's default one is under test.
    HistoryEntrustView view;
    const QDate market = CMarketTime::Today(CMarketTime::Zone::China);
    EXPECT_EQ(view.ToButton()->text(), market.toString(Qt::ISODate));
    EXPECT_EQ(view.FromButton()->text(), market.addDays(-7).toString(Qt::ISODate));
}

// Runs check while the menu of the button is open (the menu runs its own loop).
void WhileMenuOpen(QPushButton* button, std::function<void(QMenu*)> check)
{
    bool ran = false;
    // Queued before the click, because the click does not return until the menu closes. That also
    // makes the captures by reference valid: the check runs while this function is still waiting.
    QTimer::singleShot(0, button, [&] {
        QMenu* menu = button->menu();
        EXPECT_TRUE(menu->isVisible());
        check(menu);
        ran = true;
        menu->hide(); // a no-op after a double-click closed it
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Guards against a menu that never opened, in which case the expectations inside the check
    // would silently be skipped.
    EXPECT_TRUE(ran);
}

// A day number can stand in the grid twice, such as a 29 from the month before, so the text colour
// picks the cell of the shown month. The month of the date is not compared: the calendar must
// already show it.
QPoint CellCentre(CalendarWidget* calendar, const QDate& date)
{
    for (int row = 0; row < CalendarWidget::kRows; ++row)
        for (int column = 0; column < CalendarWidget::kColumns; ++column) {
            const QModelIndex index = calendar->dayModel()->index(row, column);
            const bool shownMonth = calendar->dayModel()->item(row, column)->foreground().color() == QColor("#F4F4F5");
            if (shownMonth && index.data().toString() == QString::number(date.day()))
                return calendar->dayTable()->visualRect(index).center();
        }
    // Reports a failure and returns the point (0, 0), so the click that follows may land on a
    // wrong cell.
    ADD_FAILURE() << "no cell for " << date.toString(Qt::ISODate).toStdString();
    return {};
}

TEST(HistoryViews, DateMenuFollowsTheButtonThatOpenedIt)
{
    const auto view = ShownPage<HistoryDealView>(0, Records(0, 1));
    CalendarWidget* calendar = view->Calendar();
    ASSERT_EQ(view->DateMenu()->objectName(), QStringLiteral("calendar_menu"));
    EXPECT_EQ(view->FromButton()->menu(), view->DateMenu());
    EXPECT_EQ(view->ToButton()->objectName(), QStringLiteral("dateTime"));

    // Both buttons share one menu and one calendar. Opening it must load the date of the button
    // pressed, and later changes must go back to that button alone.
    view->ToButton()->setText(QStringLiteral("2024-03-31"));
    WhileMenuOpen(view->ToButton(), [&](QMenu*) {
        EXPECT_EQ(calendar->date(), QDate(2024, 3, 31));
        EXPECT_EQ(calendar->findChild<QLabel*>(QStringLiteral("date_str"))->text(), QStringLiteral("2024年3月"));
        EXPECT_EQ(calendar->dayTable()->currentIndex().data().toString(), QStringLiteral("31"));
        QTest::mouseClick(calendar->findChild<QToolButton*>(QStringLiteral("button_prev")), Qt::LeftButton);
        EXPECT_EQ(view->ToButton()->text(), QStringLiteral("2024-02-29")) << "paging moves the button's date";
        QTest::mouseClick(calendar->dayTable()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CellCentre(calendar, QDate(2024, 2, 12)));
        EXPECT_EQ(view->ToButton()->text(), QStringLiteral("2024-02-12"));
        EXPECT_TRUE(view->DateMenu()->isVisible()) << "a single click leaves the menu open";
    });
    EXPECT_EQ(view->FromButton()->text(), QStringLiteral("2024-05-22"));

    bool closed = false;
    WhileMenuOpen(view->FromButton(), [&](QMenu* menu) {
        // The calendar has left 12 February, the date last picked for the other button, and taken
        // up this button's own date.
        EXPECT_EQ(calendar->date(), QDate(2024, 5, 22));
        DoubleClickAt(calendar->dayTable()->viewport(), CellCentre(calendar, QDate(2024, 5, 3)));
        closed = !menu->isVisible();
    });
    EXPECT_TRUE(closed) << "a double-click closes the menu";
    EXPECT_EQ(view->FromButton()->text(), QStringLiteral("2024-05-03"));
    EXPECT_EQ(view->ToButton()->text(), QStringLiteral("2024-02-12"));
}

// A page left open across midnight: a range that ended today ends on the new day when the
// page is shown again, queried or its calendar opened, and the calendar frames the new day;
// dates the user picked stay.
TEST(HistoryViews, TodayFollowsTheClockPastMidnight)
{
    // What turns the page to the new day: a show, the query button, the calendar opened, or
    // the minute check of a page left open.
    enum class Then { Show, Query, OpenCalendar, MinuteCheck };
    // The clock goes from the 16th to the 17th. Untouched buttons move together, 9 to 10 and 16 to
    // 17. A picked start stays while an end on the old today moves on. With an end on the 15th
    // nothing moves, even though the start equals the default 9th. A minute check that changes no
    // date asks for nothing.
    const struct
    {
        Then then;
        const char* from; // as the user left the buttons; null: as the page set them
        const char* to;
        const char* fromAfter;
        const char* toAfter;
        bool asks; // the records are asked for again
    } cases[] = {
        {Then::Show, nullptr, nullptr, "2026-12-10", "2026-12-17", true},
        {Then::Query, nullptr, nullptr, "2026-12-10", "2026-12-17", true},
        {Then::OpenCalendar, nullptr, nullptr, "2026-12-10", "2026-12-17", true},
        {Then::MinuteCheck, nullptr, nullptr, "2026-12-10", "2026-12-17", true},
        {Then::Query, "2026-12-01", "2026-12-16", "2026-12-01", "2026-12-17", true},
        {Then::MinuteCheck, "2026-12-01", "2026-12-16", "2026-12-01", "2026-12-17", true},
        {Then::Query, "2026-12-01", "2026-12-05", "2026-12-01", "2026-12-05", true},
        {Then::MinuteCheck, "2026-12-01", "2026-12-05", "2026-12-01", "2026-12-05", false},
        {Then::Show, "2026-12-09", "2026-12-15", "2026-12-09", "2026-12-15", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.then) << " " << (c.from ? c.from : "default"));
        QDate today(2026, 12, 16);
        // The page's clock reads this local variable by reference, so changing it later is what
        // moves the day. It is declared before the page and therefore outlives it.
        const auto view = ShownHistoryPage<HistoryEntrustView>(0, Records(0, 1), QSize(900, 300), [&] { return today; });
        ASSERT_EQ(view->ToButton()->text(), QStringLiteral("2026-12-16"));
        if (c.from) {
            view->FromButton()->setText(QLatin1String(c.from));
            view->ToButton()->setText(QLatin1String(c.to));
        }
        // Counted before the day changes, so the checks below can speak of exactly one further
        // request or none.
        const int asked = TradeBackEnd::Get().At(PathsOf(0).history).size();
        // The new range's records replace the old range's.
        TradeBackEnd::Get().ServeJson(PathsOf(0).history, {{"list", Records(0, 3)}});
        QSignalSpy rows(view.get(), &CBaseRecordView::SigDataRows);
        today = today.addDays(1);
        CalendarWidget* calendar = view->Calendar();
        switch (c.then) {
        case Then::Show:
            view->hide();
            view->show();
            break;
        case Then::Query:
            QTest::mouseClick(view->QueryButton(), Qt::LeftButton);
            break;
        case Then::OpenCalendar:
            WhileMenuOpen(view->ToButton(), [&](QMenu*) {
                EXPECT_EQ(calendar->date(), QDate(2026, 12, 17));
                // The frame is a label laid over today's cell, found by going from the cell's
                // centre back to its index.
                const QModelIndex todayCell = calendar->dayTable()->indexAt(CellCentre(calendar, today));
                const auto* frame = qobject_cast<QLabel*>(calendar->dayTable()->indexWidget(todayCell));
                ASSERT_NE(frame, nullptr);
                EXPECT_TRUE(frame->styleSheet().contains(QStringLiteral("#37414D")));
            });
            break;
        case Then::MinuteCheck: {
            auto* check = view->findChild<QTimer*>(QStringLiteral("dayCheck"));
            ASSERT_NE(check, nullptr);
            EXPECT_TRUE(check->isActive());
            // Fires the timer's signal by hand, which spares the test a real minute. The check
            // before it makes sure the timer is running on its own.
            EXPECT_TRUE(QMetaObject::invokeMethod(check, "timeout"));
            break;
        }
        }
        EXPECT_EQ(view->FromButton()->text(), QLatin1String(c.fromAfter));
        EXPECT_EQ(view->ToButton()->text(), QLatin1String(c.toAfter));
        EXPECT_EQ(calendar->findChild<QLabel*>(QStringLiteral("label_today"))->text(),
                  QStringLiteral("今天：2026-12-17"));
        if (!c.asks) {
            QTest::qWait(200); // nothing goes out
            EXPECT_EQ(TradeBackEnd::Get().At(PathsOf(0).history).size(), asked);
            continue;
        }
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathsOf(0).history, asked + 1));
        const auto form = TradeBackEnd::Get().LastForm(PathsOf(0).history);
        EXPECT_EQ(form.value(QStringLiteral("from_trade_date")), QLatin1String(c.fromAfter));
        EXPECT_EQ(form.value(QStringLiteral("to_trade_date")), QLatin1String(c.toAfter));
        // Three rows can come only from the reply set above, since the page started with one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rows.isEmpty(); }, 30000));
        EXPECT_EQ(rows.last().at(0).toInt(), 3);
    }
}

// A date picked, the calendar still open: one press on "查询" closes it and asks for the
// new dates at once.
TEST(HistoryViews, QueryPressWhileTheCalendarIsOpenQueries)
{
    const auto view = ShownPage<HistoryDealView>(0, Records(0, 1));
    CalendarWidget* calendar = view->Calendar();
    const int asked = TradeBackEnd::Get().At(PathsOf(0).history).size();
    bool closed = false;
    WhileMenuOpen(view->FromButton(), [&](QMenu* menu) {
        QTest::mouseClick(calendar->dayTable()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CellCentre(calendar, QDate(2024, 5, 13)));
        // The single click has set the date and left the menu open, which is the state this test
        // is about.
        ASSERT_TRUE(menu->isVisible());
        const QPoint onQuery = view->QueryButton()->mapToGlobal(view->QueryButton()->rect().center());
        // An open popup receives mouse presses made outside it, so the press is sent to the menu
        // at the query button's position, converted to the menu's coordinates.
        QTest::mousePress(menu, Qt::LeftButton, Qt::NoModifier, menu->mapFromGlobal(onQuery));
        closed = !menu->isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor(PathsOf(0).history, asked + 1));
    EXPECT_EQ(TradeBackEnd::Get().LastForm(PathsOf(0).history).value(QStringLiteral("from_trade_date")),
              QStringLiteral("2024-05-13"));
    QTest::qWait(100); // no second request follows
    // Closing the menu and passing the press on could each start a query; the wait above gives a
    // second one time to show up.
    EXPECT_EQ(TradeBackEnd::Get().At(PathsOf(0).history).size(), asked + 1) << "asked once";
}

// The market badge of 当日成交, 历史委托 and 历史成交 is drawn inside its own column: nothing
// of it reaches the code beside it.
TEST(HistoryViews, MarketBadgeStaysInItsColumn)
{
    DefaultSkin skin;
    for (const int kind : {0, 3}) {
        StartAccount(kind);
        std::unique_ptr<CBaseRecordView> views[] = {std::make_unique<TodayDealView>(),
                                                    std::make_unique<HistoryEntrustView>(nullptr, &HistoryToday),
                                                    std::make_unique<HistoryDealView>(nullptr, &HistoryToday)};
        for (const auto& view : views) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << view->metaObject()->className());
            for (const char* market : {"HKEX", "US", "SHA", "SZA", "FU"}) {
                SCOPED_TRACE(market);
                QStringList row = {QLatin1String(market)};
                // Fills the row up to the number of headers, so that it has a value for each
                // column while the market alone is set.
                while (row.size() < view->Headers().size())
                    row << QString();
                view->Model()->SetRowData({row});
                const int width = view->Table()->columnWidth(0);
                // The picture is 20 pixels wider than the column, so paint that runs over the edge
                // lands where it can be seen instead of being cut off by the image.
                QImage image(width + 20, 30, QImage::Format_ARGB32);
                image.fill(Qt::black);
                QPainter on(&image);
                QStyleOptionViewItem option;
                option.rect = QRect(0, 0, width, image.height());
                option.state = QStyle::State_Enabled;
                // Calls the painter directly, because a table view could clip the cell and hide
                // what runs over.
                view->Painter()->paint(&on, option, view->Model()->index(0, 0));
                on.end();
                // Ends up as the rightmost column holding a pixel that is not black. It stays -1
                // when nothing was painted, which the first expectation refuses; otherwise an
                // absent badge would pass as one that fits.
                int right = -1;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (image.pixel(x, y) != QColor(Qt::black).rgb())
                            right = qMax(right, x);
                EXPECT_GE(right, 0) << "a badge is drawn";
                EXPECT_LT(right, width);
            }
        }
    }
}

} // namespace
