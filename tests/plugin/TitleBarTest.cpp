/*
 * Checks the title bar and its button group: which buttons each flag set lays out, how far apart
 * they stand, that clicks come out as the bar's signals, and where added widgets land. The tests
 * find buttons by object name and read the layouts directly, so the names and the nesting of the
 * layouts are part of what is tested. LaidOutButtons and ShownButtons view the same group from its
 * layout and from its children, and the flag test compares both. Places turns the bar into pairs
 * of numbers, so one comparison covers all added widgets.
 */
#include "CTitleWnd.h"
#include "WidgetProbe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Object names of the buttons in the layout, in layout order.
QStringList LaidOutButtons(const CTitleButtons& buttons)
{
    QStringList names;
    QLayout* layout = buttons.layout();
    // Each item must hold a widget. A spacer item would give a null widget here, so this also
    // relies on the gaps coming from the layout's spacing.
    for (int i = 0; i < layout->count(); ++i)
        names << layout->itemAt(i)->widget()->objectName();
    return names;
}

// Searches the children and not the layout, so a button dropped from the layout but left showing
// is still found. Children have no layout order, hence the sort; what is compared with the result
// must be sorted too.
QStringList ShownButtons(const CTitleButtons& buttons)
{
    QStringList names;
    for (const QPushButton* button : buttons.findChildren<QPushButton*>()) {
        // isHidden stays false for a child that only waits for its parent to be shown, so this
        // works on a group that was never shown itself. isVisible would be false for all of them.
        if (!button->isHidden())
            names << button->objectName();
    }
    names.sort();
    return names;
}

TEST(TitleButtons, EveryFlagSetKeepsMinimizeMaximizeCloseOrder)
{
    struct Case
    {
        int flags;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"minBtn"}},
        {2, {"expandBtn"}},
        {4, {"closeBtn"}},
        {3, {"minBtn", "expandBtn"}},
        {5, {"minBtn", "closeBtn"}},
        {6, {"expandBtn", "closeBtn"}},
        {7, {"minBtn", "expandBtn", "closeBtn"}},
    };
    CTitleButtons buttons;
    // From all three down to each set and back, so that a relayout must drop buttons too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        buttons.SetButtonFlags(EButtonFlags_All);
        // For flags 5 the group goes from three buttons to minBtn (1) and closeBtn (4), and
        // expandBtn (2) must leave the layout and be hidden.
        buttons.SetButtonFlags(static_cast<EButtonFlags>(c.flags));
        EXPECT_EQ(LaidOutButtons(buttons), c.expected);
        QStringList sorted = c.expected;
        sorted.sort();
        EXPECT_EQ(ShownButtons(buttons), sorted);
        EXPECT_EQ(buttons.size(), buttons.sizeHint());
        EXPECT_EQ(buttons.minimumSize(), buttons.maximumSize()) << "fixed size";
        for (int i = 0; i < buttons.layout()->count(); ++i)
            EXPECT_EQ(buttons.layout()->itemAt(i)->widget()->property("systemMode").toString(), "WIN");
    }
    buttons.SetButtonFlags(EButtonFlags_None);
    EXPECT_EQ(buttons.size(), QSize(0, 0)) << "an empty row takes no room";
}

TEST(TitleButtons, MinimizeAndCloseStandTenPixelsApart)
{
    CTitleButtons buttons;
    buttons.SetButtonFlags(EButtonFlags_Min | EButtonFlags_Close);
    buttons.show();
    const auto* min = buttons.findChild<QPushButton*>("minBtn");
    const auto* close = buttons.findChild<QPushButton*>("closeBtn");
    // right() is left + width - 1, so another 1 comes off: a button at 0 with width 20 has right
    // 19, and a neighbour at 30 gives 30 - 19 - 1 = 10.
    EXPECT_EQ(close->geometry().left() - min->geometry().right() - 1, 10);
    EXPECT_EQ(buttons.width(), min->width() + 10 + close->width());
}

TEST(TitleWnd, ButtonClicksReachTheBarsSignalsAndExpandSwitchesNames)
{
    CTitleWnd bar;
    QSignalSpy minimized(&bar, &CTitleWnd::SigMinimized);
    QSignalSpy maximized(&bar, &CTitleWnd::SigMaximized);
    QSignalSpy closed(&bar, &CTitleWnd::SigClose);
    bar.resize(600, 30);
    bar.show();

    QTest::mouseClick(bar.findChild<QPushButton*>("minBtn"), Qt::LeftButton);
    QTest::mouseClick(bar.findChild<QPushButton*>("closeBtn"), Qt::LeftButton);
    QTest::mouseClick(bar.findChild<QPushButton*>("expandBtn"), Qt::LeftButton);
    // Three buttons were clicked once each, so a button wired to two signals would show up here as
    // a count of 2.
    EXPECT_EQ(minimized.count(), 1);
    EXPECT_EQ(maximized.count(), 1);
    EXPECT_EQ(closed.count(), 1);

    bar.SwitchExpandOrNarrow(false);
    EXPECT_EQ(bar.findChild<QPushButton*>("expandBtn"), nullptr);
    QPushButton* narrow = bar.findChild<QPushButton*>("narrowBtn");
    ASSERT_NE(narrow, nullptr);
    QTest::mouseClick(narrow, Qt::LeftButton);
    EXPECT_EQ(maximized.count(), 2) << "the restore button still maximizes/restores";
    bar.SetButtonFlags(EButtonFlags_Max | EButtonFlags_Close);
    EXPECT_NE(bar.findChild<QPushButton*>("narrowBtn"), nullptr) << "a relayout keeps the state";
    bar.SwitchExpandOrNarrow(true);
    // The pointer was fetched under the name narrowBtn, so this shows that one button is renamed
    // and not swapped for another.
    EXPECT_EQ(narrow->objectName(), "expandBtn");
}

// Which part (0 left, 1 middle, 2 right) and position within it each widget has.
QList<QPair<int, int>> Places(const CTitleWnd& bar, const QList<QWidget*>& widgets)
{
    QList<QPair<int, int>> places;
    QLayout* main = bar.layout();
    for (QWidget* widget : widgets) {
        QPair<int, int> place(-1, -1);
        for (int part = 0; part < main->count(); ++part) {
            // The bar's main layout must hold layouts only. indexOf gives -1 for a widget the part
            // does not hold, so a widget found nowhere keeps (-1, -1).
            const int index = main->itemAt(part)->layout()->indexOf(widget);
            if (index >= 0)
                place = {part, index};
        }
        places << place;
    }
    return places;
}

TEST(TitleWnd, AddWidgetAppendsLeftAndMiddleAndPutsRightWidgetsBeforeTheButtons)
{
    CTitleWnd bar;
    // Declared after the bar, so that the labels are destroyed first and leave its children. The
    // other way round the bar would delete objects on the stack.
    QLabel left1, left2, middle, right1, right2, stray;
    bar.AddWidget(ETitleLayout_Left, &left1);
    bar.AddWidget(ETitleLayout_Left, &left2);
    bar.AddWidget(ETitleLayout_Middle, &middle);
    bar.AddWidget(ETitleLayout_Right, &right1);
    bar.AddWidget(ETitleLayout_Right, &right2);
    bar.AddWidget(ETitleLayout_Right, nullptr);
    bar.AddWidget(static_cast<ETitleLayout>(3), &stray);
    bar.AddWidget(static_cast<ETitleLayout>(-1), &stray);

    auto* buttons = bar.findChild<CTitleButtons*>();
    // The later right widget stands first: right2 is at 0, right1 at 1 and the buttons stay last
    // at 2.
    const QList<QPair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {2, 1}, {2, 0}, {2, 2}, {-1, -1}};
    EXPECT_EQ(Places(bar, {&left1, &left2, &middle, &right1, &right2, buttons, &stray}), expected);
    EXPECT_EQ(bar.layout()->itemAt(2)->layout()->count(), 3) << "nothing else reached the right part";

    // Placed widgets read left to right across the bar, the buttons at the right end.
    bar.resize(800, 30);
    bar.show();
    EXPECT_LT(left2.x(), middle.x());
    EXPECT_LT(middle.x(), right2.x());
    EXPECT_LT(right2.x(), right1.x());
    EXPECT_LT(right1.x(), buttons->x());
    EXPECT_EQ(buttons->geometry().right(), bar.width() - 10 - 1) << "10 px right margin";
}

} // namespace
