/*
 * Checks the moving highlight of CFlaslLabel, whose index advances by one step per tick and
 * returns to 0 past the right edge. A subclass opens up the protected index, step and timer; one
 * test ticks by hand, the other lets the timer run.
 */
#include "CFlaslLabel.h"

#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class TickingLabel : public CFlaslLabel
{
public:
    using CFlaslLabel::updateIndex;
    int Index() const { return m_index; }
    int Step() const { return m_stepWidth; }
    const QTimer* Timer() const { return m_timer; }
};

// The indices the label runs through over a number of ticks.
QList<int> Tick(TickingLabel& label, int ticks)
{
    QList<int> indices;
    for (int i = 0; i < ticks; ++i) {
        // No event loop turns during this loop, so the running timer cannot add ticks of its own.
        label.updateIndex();
        indices << label.Index();
    }
    return indices;
}

TEST(FlashLabel, HighlightStepsAcrossTheWidthAndStartsAgain)
{
    TickingLabel label;
    label.SetText("登录中");
    const int step = label.Step();
    ASSERT_EQ(step, label.fontMetrics().horizontalAdvance(QChar(0x5BC6))) << "one full-width character";
    ASSERT_GT(step, 1);

    struct Case
    {
        int width;
        QList<int> indices;
    };
    // The index returns to 0 once index * step exceeds the width. At exactly 8 steps wide, 8 still
    // fits and 9 wraps; at 2 steps less a pixel, 2 already wraps.
    const Case cases[] = {
        {step * 8 + step / 2, {1, 2, 3, 4, 5, 6, 7, 8, 0, 1}},
        {step * 8, {1, 2, 3, 4, 5, 6, 7, 8, 0, 1}},
        {step * 2 - 1, {1, 0, 1, 0}},
        {step - 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        label.resize(c.width, 20);
        label.SetText("登录中");
        EXPECT_EQ(label.Index(), 0);
        EXPECT_EQ(Tick(label, c.indices.size()), c.indices);
    }
}

TEST(FlashLabel, SetTextRestartsTheTickAndLeavesTheLabelsText)
{
    TickingLabel label;
    label.setText("plain");
    label.resize(200, 20);
    label.SetText("请稍候");
    EXPECT_EQ(label.text(), "plain");
    EXPECT_TRUE(label.Timer()->isActive());
    EXPECT_EQ(label.Timer()->interval(), 300);
    // Two ticks of 300 ms need about 600 ms, which leaves ample slack.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label.Index() >= 2; }, 2000)) << "the timer drives the ticks";

    label.SetText("请稍候");
    EXPECT_EQ(label.Index(), 0) << "a new text starts at the left";
    label.SetText(QString());
    EXPECT_FALSE(label.Timer()->isActive()) << "nothing to flash";

    label.SetSize(120, 24);
    EXPECT_EQ(label.minimumSize(), QSize(120, 24));
}

} // namespace
