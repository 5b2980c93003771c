/*
 * Checks the month calendar through its day model, its signals and real mouse clicks. The fixture
 * hands the widget a fixed today, so grid positions can be worked out by hand; one separate test
 * uses the real clock under several machine time zones. A chosen date, whether set by code, paged
 * to or clicked, redraws the grid, moves the current cell and is announced by the clicked signal.
 * Because setting a date also emits that signal, the tests create their spies after the setup when
 * they want to count clicks alone.
 */
#include "CalendarWidget.h"
#include "MachineZone.h"
#include "RecordPeriod.h"
#include "RecordsTestSupport.h"

#include <QDateTime>

#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QDate kToday(2024, 5, 15);

class Calendar : public ::testing::Test
{
protected:
    // The clock is passed in as a function, so the expected header, frame and cells do not depend
    // on the day the tests run.
    Calendar() : calendar(nullptr, [] { return kToday; })
    {
        calendar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    }

    QString Text(int row, int column) const { return calendar.dayModel()->item(row, column)->text(); }
    QColor Colour(int row, int column) const
    {
        return calendar.dayModel()->item(row, column)->foreground().color();
    }
    // A user's click on a day cell.
    void ClickCell(int row, int column)
    {
        // The click goes to the viewport, because that is the widget that receives the mouse and
        // the one visualRect's coordinates belong to.
        QTableView* table = calendar.dayTable();
        const QRect cell = table->visualRect(calendar.dayModel()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    CalendarWidget calendar;
};

TEST_F(Calendar, FormAndTodayAtStart)
{
    EXPECT_EQ(calendar.objectName(), QStringLiteral("CalendarWidget"));
    EXPECT_EQ(calendar.size(), QSize(306, 241));
    EXPECT_EQ(calendar.date(), kToday);
    EXPECT_EQ(calendar.findChild<QLabel*>(QStringLiteral("date_str"))->text(), QStringLiteral("2024年5月"));
    EXPECT_EQ(calendar.findChild<QLabel*>(QStringLiteral("label_today"))->text(), QStringLiteral("今天：2024-05-15"));
    QStringList headers;
    for (int column = 0; column < CalendarWidget::kColumns; ++column)
        headers << calendar.dayModel()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers.join(' '), QStringLiteral("周日 周一 周二 周三 周四 周五 周六"));
    for (const char* name : {"head", "button_prev", "button_next", "table_widget", "widget_status", "label_icon"})
        EXPECT_NE(calendar.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(calendar.findChild<QLabel*>(QStringLiteral("label_icon"))->cursor().shape(), Qt::PointingHandCursor);
    // 1 May 2024 is a Wednesday: the grid starts on Sunday 28 April; the 15th is framed.
    EXPECT_EQ(Text(0, 0), QStringLiteral("28"));
    // The 15th is 17 days after 28 April, and 17 = 2 × 7 + 3, hence row 2, column 3.
    EXPECT_EQ(calendar.dayTable()->currentIndex(), calendar.dayModel()->index(2, 3));
    auto* marker = qobject_cast<QLabel*>(calendar.dayTable()->indexWidget(calendar.dayModel()->index(2, 3)));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->styleSheet().contains(QStringLiteral("#37414D")));
    // The marker is kept while paging and is only restyled, so the same pointer is read again
    // afterwards.
    calendar.setNextMonth();
    EXPECT_EQ(marker->styleSheet(), QStringLiteral("border:0px")) << "no frame outside today's month";
}

// The record pages ask the brokerage's back end by its day: today is Hong Kong's date, not the
// machine's (in Los Angeles it is still yesterday for most of Hong Kong's day).
TEST(CalendarToday, IsHongKongsDateWhateverTheMachinesZone)
{
    // One zone far behind Hong Kong, one ahead of it and Hong Kong itself, so a date taken from
    // the machine's local time would be off for part of the day.
    for (const char* machine : {"America/Los_Angeles", "Pacific/Kiritimati", "Asia/Hong_Kong"}) {
        MachineZone here(machine);
        const auto hongKong = [] { return QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date(); };
        // Taken before and after the calls: if midnight passes in between, either date is
        // accepted.
        const QDate before = hongKong();
        const QDate calendarToday = CalendarWidget().today();
        const QDate recordsToday = RecordPeriod::SystemClock()();
        const QDate after = hongKong();
        EXPECT_TRUE(calendarToday == before || calendarToday == after) << machine;
        EXPECT_TRUE(recordsToday == before || recordsToday == after) << machine;
    }
}

TEST_F(Calendar, MonthGridAndNeighbourMonthCells)
{
    const QColor shown("#F4F4F5");
    const QColor other("#5D6369");
    // September 2024 starts on a Sunday: row 0 is the last week of August.
    calendar.setSelectedDate(QDate(2024, 9, 10));
    for (int column = 0; column < CalendarWidget::kColumns; ++column) {
        // The grid keeps a full row of the old month even when the new one starts on a Sunday, so
        // the 1st stands in row 1. The 30th is then 36 days after 25 August: row 5, column 1.
        EXPECT_EQ(Text(0, column), QString::number(25 + column));
        EXPECT_EQ(Colour(0, column), other);
    }
    EXPECT_EQ(Text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(Colour(1, 0), shown);
    EXPECT_EQ(Text(5, 1), QStringLiteral("30"));
    EXPECT_EQ(Colour(5, 2), other);
    EXPECT_EQ(calendar.findChild<QLabel*>(QStringLiteral("date_str"))->text(), QStringLiteral("2024年9月"));

    const struct
    {
        QDate selected;
        int row;
        int column;
        QDate expected;
    } clicks[] = {
        {QDate(2024, 3, 31), 0, 4, QDate(2024, 2, 29)}, // "29" of February
        {QDate(2024, 3, 31), 5, 1, QDate(2024, 4, 1)},
        {QDate(2024, 3, 31), 2, 3, QDate(2024, 3, 13)},
        {QDate(2021, 2, 10), 4, 1, QDate(2021, 3, 1)}, // February 2021 ends in row 4
        {QDate(2021, 2, 10), 5, 6, QDate(2021, 3, 13)},
        {QDate(2021, 2, 10), 0, 0, QDate(2021, 1, 31)},
    };
    // Clicking a grey cell switches to the neighbouring month. With February 2021 shown the grid
    // starts on 31 January, so row 4, column 1 is 29 days on, 1 March. The current cell is read
    // after the redraw and must show the day in its new place.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.expected.toString(Qt::ISODate).toStdString());
        calendar.setSelectedDate(c.selected);
        // Created after setSelectedDate, which emits clicked itself and would raise the count to
        // 2.
        QSignalSpy clicked(&calendar, &CalendarWidget::clicked);
        ClickCell(c.row, c.column);
        EXPECT_EQ(calendar.date(), c.expected);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toDate(), c.expected);
        EXPECT_EQ(calendar.dayModel()->data(calendar.dayTable()->currentIndex()).toString(),
                  QString::number(c.expected.day()));
    }
}

TEST_F(Calendar, PagingClampsTheDayAndEveryChangeIsAnnounced)
{
    QSignalSpy clicked(&calendar, &CalendarWidget::clicked);
    calendar.setSelectedDate(QDate(2024, 1, 31));
    QTest::mouseClick(calendar.findChild<QToolButton*>(QStringLiteral("button_next")), Qt::LeftButton);
    // The 31st does not exist in February, so the day is cut to the month's last: 29 in a leap
    // year, 28 in 2023.
    EXPECT_EQ(calendar.date(), QDate(2024, 2, 29));
    calendar.setSelectedDate(QDate(2023, 1, 31));
    calendar.setNextMonth();
    EXPECT_EQ(calendar.date(), QDate(2023, 2, 28));
    QTest::mouseClick(calendar.findChild<QToolButton*>(QStringLiteral("button_prev")), Qt::LeftButton);
    // Paging back gives the 28th, not the 31st: the day from before the cut is not remembered.
    EXPECT_EQ(calendar.date(), QDate(2023, 1, 28));
    calendar.setPrevMonth();
    EXPECT_EQ(calendar.date(), QDate(2022, 12, 28));
    // The two dates set by code are in the list as well as the four page turns, in the order they
    // happened.
    const QList<QDate> expected = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2023, 1, 31),
                                   QDate(2023, 2, 28), QDate(2023, 1, 28), QDate(2022, 12, 28)};
    ASSERT_EQ(clicked.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(clicked.at(i).at(0).toDate(), expected[i]) << i;
}

TEST_F(Calendar, IconReturnsToTodayAndTheFreeAreaDoesNothing)
{
    auto* icon = calendar.findChild<QLabel*>(QStringLiteral("label_icon"));
    auto* status = calendar.findChild<QWidget*>(QStringLiteral("widget_status"));
    // The third date lies in today's own month, so the icon must move the day even where the month
    // stays.
    for (const QDate& from : {QDate(2030, 7, 4), QDate(1999, 12, 31), QDate(2024, 5, 1)}) {
        calendar.setSelectedDate(from);
        QSignalSpy clicked(&calendar, &CalendarWidget::clicked);
        // Two pixels from the left edge, clear of the icon.
        QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, QPoint(2, status->height() / 2));
        QTest::mouseClick(icon, Qt::RightButton);
        EXPECT_EQ(calendar.date(), from) << "free area and right button do nothing";
        QTest::mouseClick(icon, Qt::LeftButton);
        EXPECT_EQ(calendar.date(), kToday);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_EQ(calendar.findChild<QLabel*>(QStringLiteral("date_str"))->text(), QStringLiteral("2024年5月"));
    }
}

TEST_F(Calendar, DoubleClickOnADayIsAnnounced)
{
    QSignalSpy clicked(&calendar, &CalendarWidget::clicked);
    QSignalSpy doubled(&calendar, &CalendarWidget::doubleClicked);
    QTableView* table = calendar.dayTable();
    RecordsTest::DoubleClickAt(table->viewport(), table->visualRect(calendar.dayModel()->index(3, 2)).center());
    EXPECT_EQ(doubled.count(), 1);
    // At least one, since the presses of a double-click may each announce the date; row 3, column
    // 2 is 23 days after 28 April, the 21st.
    EXPECT_GE(clicked.count(), 1);
    EXPECT_EQ(calendar.date(), QDate(2024, 5, 21));
}

} // namespace
