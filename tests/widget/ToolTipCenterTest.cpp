#include "CToolTipCenter.h"
#include "FrameTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

using WidgetTest::MoveCursor;
using WidgetTest::TestFrame;

constexpr int kQuoteWindow = 0;
constexpr int kTradeWindow = 1;
constexpr int kOtherWindow = 2;

std::unique_ptr<TestFrame> ShownFrame(int windowId, const QPoint& at)
{
    auto frame = std::make_unique<TestFrame>(windowId);
    frame->setGeometry(QRect(at, QSize(400, 300)));
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    return frame;
}

// A panel of labels, one per tooltip, stacked top to bottom.
QWidget* Panel(const QStringList& tooltips)
{
    auto* panel = new QWidget;
    auto* box = new QVBoxLayout(panel);
    for (const QString& tip : tooltips) {
        auto* label = new QLabel(QStringLiteral("说明"));
        label->setToolTip(tip);
        box->addWidget(label);
    }
    return panel;
}

QLabel* LabelOf(QWidget* panel, int index)
{
    return panel->findChildren<QLabel*>().value(index);
}

// Hides a shown tooltip at once (QToolTip::hideText waits a moment).
void HideTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel"))
            widget->hide();
    }
}

// Moves the cursor onto the middle of the widget, in its window, with no tooltip shown
// before; returns the text of the tooltip shown right after, empty for none. The cursor
// comes from next to that point, since a "move" to where the cursor already is reaches
// no widget.
QString TipAfterHover(QWidget* widget)
{
    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    MoveCursor(widget->window(), middle - QPoint(1, 1));
    HideTip();
    MoveCursor(widget->window(), middle);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

class ToolTipCenterTest : public ::testing::Test
{
protected:
    void TearDown() override { HideTip(); }

    CToolTipCenter* registry = CToolTipCenter::GetInstance();
};

TEST_F(ToolTipCenterTest, RegisteredWidgetsShowTheirTooltipAtOnce)
{
    auto quote = ShownFrame(kQuoteWindow, QPoint(50, 50));
    QWidget* panel = Panel({"涨跌幅 = 涨跌额 / 昨收", "not registered", QString(), "trade id while no trade window",
                            "unknown id"});
    quote->AddCustomWidget(QuoteCenter, panel);
    registry->RegisterWidget(kQuoteWindow, LabelOf(panel, 0));
    registry->RegisterWidget(kQuoteWindow, LabelOf(panel, 2));
    registry->RegisterWidget(kTradeWindow, LabelOf(panel, 3));
    registry->RegisterWidget(7, LabelOf(panel, 4));
    registry->RegisterWidget(kQuoteWindow, nullptr);

    // A window of another kind comes and goes without touching the registry.
    ShownFrame(kOtherWindow, QPoint(300, 200)).reset();

    struct Case
    {
        int label;
        QString tip; // shown at once, or empty
    };
    const Case cases[] = {
        {0, QStringLiteral("涨跌幅 = 涨跌额 / 昨收")},
        {1, QString()}, // the platform's delay applies
        {2, QString()}, // registered, but nothing to show
        {3, QString()},
        {4, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TipAfterHover(LabelOf(panel, c.label)), c.tip);
    }

    // The tip follows the cursor over the widget.
    QLabel* label = LabelOf(panel, 0);
    TipAfterHover(label);
    MoveCursor(quote.get(), label->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(QToolTip::isVisible());
}

TEST_F(ToolTipCenterTest, AWindowOfItsOwnNeverFiltersForTheRegistry)
{
    auto other = ShownFrame(kOtherWindow, QPoint(50, 50));
    QWidget* panel = Panel({"id 2"});
    other->AddCustomWidget(QuoteCenter, panel);
    registry->RegisterWidget(kOtherWindow, LabelOf(panel, 0));
    EXPECT_EQ(TipAfterHover(LabelOf(panel, 0)), QString());
}

TEST_F(ToolTipCenterTest, WidgetsRegisteredBeforeTheirWindowExistsStillWork)
{
    // The order panel registers while it is built, before the trade window is there.
    QWidget* early = Panel({"registered early"});
    registry->RegisterWidget(kTradeWindow, LabelOf(early, 0));

    auto trade = ShownFrame(kTradeWindow, QPoint(50, 50));
    trade->AddCustomWidget(QuoteCenter, early);
    EXPECT_EQ(TipAfterHover(LabelOf(early, 0)), QStringLiteral("registered early"));

    QWidget* late = Panel({"registered late"});
    trade->AddCustomWidget(HandicapRight, late);
    registry->RegisterWidget(kTradeWindow, LabelOf(late, 0));
    EXPECT_EQ(TipAfterHover(LabelOf(late, 0)), QStringLiteral("registered late"));

    // The next trade window takes over widgets registered while none existed.
    trade.reset();
    QWidget* between = Panel({"between windows"});
    registry->RegisterWidget(kTradeWindow, LabelOf(between, 0));
    trade = ShownFrame(kTradeWindow, QPoint(80, 80));
    trade->AddCustomWidget(QuoteCenter, between);
    EXPECT_EQ(TipAfterHover(LabelOf(between, 0)), QStringLiteral("between windows"));
}

TEST_F(ToolTipCenterTest, DestroyedWidgetsAreNeverTouchedAgain)
{
    // Registered without a window, then destroyed: the window that comes later must not
    // reach for it (the sanitizer build reports any use).
    auto* gone = new QLabel;
    gone->setToolTip(QStringLiteral("gone"));
    registry->RegisterWidget(kTradeWindow, gone);
    delete gone;
    auto trade = ShownFrame(kTradeWindow, QPoint(50, 50));

    // Destroyed under a living window, then a new window of the same kind.
    QWidget* panel = Panel({"in the first window"});
    trade->AddCustomWidget(QuoteCenter, panel);
    registry->RegisterWidget(kTradeWindow, LabelOf(panel, 0));
    delete panel;
    trade = ShownFrame(kTradeWindow, QPoint(60, 60));

    // A widget that outlives its window: moves over it show nothing and touch nothing.
    auto survivor = std::make_unique<QLabel>(QStringLiteral("outlives"));
    survivor->setToolTip(QStringLiteral("outlives"));
    survivor->setMouseTracking(true);
    survivor->setGeometry(500, 400, 120, 40);
    survivor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(survivor.get()));
    registry->RegisterWidget(kTradeWindow, survivor.get());
    EXPECT_EQ(TipAfterHover(survivor.get()), QStringLiteral("outlives"));
    trade.reset();
    EXPECT_EQ(TipAfterHover(survivor.get()), QString());

    // The registry still serves the next window of the kind.
    trade = ShownFrame(kTradeWindow, QPoint(70, 70));
    QWidget* fresh = Panel({"fresh"});
    trade->AddCustomWidget(QuoteCenter, fresh);
    registry->RegisterWidget(kTradeWindow, LabelOf(fresh, 0));
    EXPECT_EQ(TipAfterHover(LabelOf(fresh, 0)), QStringLiteral("fresh"));
    EXPECT_EQ(TipAfterHover(survivor.get()), QStringLiteral("outlives"));
}

} // namespace
