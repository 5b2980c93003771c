/*
 * Checks small notice and prompt windows from the outside: window flags, sizes, texts, timed
 * hiding and object names. The timed ones are started with ShowFor, and HideTimer then reads their
 * child timer, so long times are checked by interval and need no waiting. Where a time-out has to
 * happen for real, the tests use ShowFor(0) and let WaitUntil see it through. EventCounter listens
 * as an event filter to tell a close from a plain hide.
 */
#include "CToast.h"
#include "EmptyPrompt.h"
#include "FrameTestSupport.h"
#include "IconLabel.h"
#include "LogRecorder.h"
#include "MainFrameWidgetsSupport.h"
#include "OrderPrompt.h"
#include "ServiceWarn.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <climits>

#include <gtest/gtest.h>

namespace {

using WidgetTest::WaitUntil;

// Counts the close and hide events a widget receives.
class EventCounter : public QObject
{
public:
    // Qt drops a filter whose object is destroyed, so the counter may go before the widget it
    // watches.
    explicit EventCounter(QWidget* widget) { widget->installEventFilter(this); }
    int closes = 0;
    int hides = 0;

protected:
    // Each comparison adds 0 or 1. Returning false passes the event on, so the widget behaves as
    // if it were not watched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        closes += event->type() == QEvent::Close;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

// Looks at direct children only, so a timer inside a nested widget is not mistaken for the
// notice's own. With no timer, value(0) gives null, which callers can assert on.
QTimer* HideTimer(QObject* notice)
{
    const QList<QTimer*> timers = notice->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(timers.size(), 1);
    return timers.value(0);
}

TEST(Toast, IsAFramelessToolWindowSizedToItsText)
{
    QWidget owner;
    auto* toast = new CToast(&owner);
    EXPECT_TRUE(toast->isWindow());
    // Qt::Tool shares its bits with other window types, so the masked type is compared whole;
    // testing the flag alone would also accept a splash screen.
    EXPECT_EQ(toast->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(toast->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TranslucentBackground));

    toast->SetText(QStringLiteral("<b>添加自选成功</b>"));
    auto* text = toast->findChild<QLabel*>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    // Shown as written: a server's message is no markup.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(toast->size(), toast->sizeHint());
    // Equal limits mean a fixed size. SetText therefore has to move the limits too, or the longer
    // text below could not widen the toast.
    EXPECT_EQ(toast->minimumSize(), toast->maximumSize());
    const int shortWidth = toast->width();
    toast->SetText(QStringLiteral("委托已提交，请在委托记录中查看成交情况"));
    EXPECT_GT(toast->width(), shortWidth);
}

TEST(Toast, ShowsForItsTimeThenDeletesItself)
{
    QWidget owner;
    // The QPointer turns null when the toast deletes itself, which is how the end of this test
    // sees the deletion.
    QPointer<CToast> toast = new CToast(&owner);
    toast->SetText(QStringLiteral("撤单成功"));
    toast->ShowFor(2);
    EXPECT_TRUE(toast->isVisible());
    QTimer* timer = HideTimer(toast);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 2000);

    // A short time runs out for real: the toast closes and is deleted.
    toast->ShowFor(0);
    EXPECT_TRUE(WaitUntil([&] { return toast.isNull(); }));
}

TEST(Toast, OutOfRangeTimesStillEnd)
{
    struct Case
    {
        int seconds;
        // Expected timer interval in milliseconds.
        int interval;
    };
    // A negative time counts as 0. INT_MAX seconds would overflow an int of milliseconds, so the
    // time is capped at whole seconds: INT_MAX / 1000 = 2147483, giving 2147483000.
    for (const Case& c : {Case{-5, 0}, Case{INT_MAX, INT_MAX / 1000 * 1000}, Case{1, 1000}}) {
        CToast toast;
        toast.ShowFor(c.seconds);
        EXPECT_EQ(HideTimer(&toast)->interval(), c.interval) << c.seconds;
        // Nothing here waits on the event loop, so even the zero-second timer is still pending.
        EXPECT_TRUE(HideTimer(&toast)->isActive());
        // This toast lives on the stack, so closing it must not delete it.
        toast.setAttribute(Qt::WA_DeleteOnClose, false);
    }
}

TEST(Toast, UnreadableIconIsLoggedAndShowsNone)
{
    CToast toast;
    KestTest::LogRecorder log;
    toast.SetIcon(QStringLiteral("/nonexistent/success.png"));
    EXPECT_TRUE(log.Messages(QtWarningMsg).join('\n').contains(QStringLiteral("/nonexistent/success.png")));
    EXPECT_TRUE(toast.findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).isNull());
    toast.setAttribute(Qt::WA_DeleteOnClose, false);
}

TEST(IconLabel, HiddenOrClosedAtTheTimeOutOncePerShow)
{
    // With the flag the time-out sends a Close event, which hides the notice as well; without it
    // the notice is hidden and no Close event is sent.
    for (const bool closeFlag : {false, true}) {
        SCOPED_TRACE(closeFlag ? "close flag" : "hide");
        QWidget form;
        form.resize(300, 100);
        auto* notice = new IconLabel(&form, closeFlag);
        EventCounter events(notice);
        // The notice is a child of the form and can only be visible while the form is.
        form.show();
        notice->SetText(QStringLiteral("请输入正确的数量"));
        EXPECT_EQ(notice->size(), notice->sizeHint());

        // Two shows in a row: one time-out, restarted by the second.
        notice->ShowFor(0);
        notice->ShowFor(0);
        ASSERT_TRUE(WaitUntil([&] { return notice->isHidden(); }));
        // Gives a second time-out, had the first ShowFor left one behind, the chance to arrive
        // before the events are counted.
        QApplication::processEvents();
        EXPECT_EQ(events.closes, closeFlag ? 1 : 0);
        EXPECT_EQ(events.hides, 1);

        // Still usable afterwards.
        notice->ShowFor(1);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(HideTimer(notice)->interval(), 1000);
    }
}

TEST(OrderPrompt, LongTextWrapsAndTheWindowGrows)
{
    OrderPrompt prompt;
    EXPECT_TRUE(prompt.isWindow());
    EXPECT_TRUE(prompt.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(prompt.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(prompt.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("温馨提示"));
    auto* text = prompt.findChild<QLabel*>(QStringLiteral("label_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("TextLabel"));

    prompt.SetText(QStringLiteral("委托已提交。当前为非交易时段，订单将在下一个交易日开盘后进入市场撮合，"
                                  "请在委托记录中留意成交回报，如有疑问请联系客服。"));
    EXPECT_TRUE(text->wordWrap());
    const int lineHeight = text->fontMetrics().lineSpacing();
    EXPECT_GE(text->height(), 3 * lineHeight);
    // A wrapped label needs more height the narrower it is, so the height is checked against the
    // width it really got; less would cut off the last lines.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GT(prompt.height(), 97);
    // The whole text lies inside the window.
    const QRect inWindow(text->mapTo(&prompt, QPoint(0, 0)), text->size());
    EXPECT_TRUE(prompt.rect().contains(inWindow));
}

TEST(OrderPrompt, HidesAfterItsTimeAndStaysHiddenUntilShownAgain)
{
    OrderPrompt prompt;
    prompt.SetText(QStringLiteral("下单成功"));
    prompt.ShowFor(0);
    ASSERT_TRUE(WaitUntil([&] { return prompt.isHidden(); }));
    QTest::qWait(30); // it stays hidden
    EXPECT_TRUE(prompt.isHidden());
    // An inactive timer shows that the time-out does not repeat. The prompt is hidden rather than
    // deleted, so the same object can be shown again.
    EXPECT_FALSE(HideTimer(&prompt)->isActive());
    prompt.ShowFor(3);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(HideTimer(&prompt)->interval(), 3000);
}

TEST(EmptyPrompt, ReplacesItsText)
{
    EmptyPrompt prompt;
    auto* text = prompt.findChild<QLabel*>(QStringLiteral("text_label"));
    ASSERT_NE(text, nullptr);
    prompt.SetText(QStringLiteral("暂无持仓"));
    prompt.SetText(QStringLiteral("暂无委托"));
    EXPECT_EQ(text->text(), QStringLiteral("暂无委托"));
    EXPECT_TRUE(prompt.hasMouseTracking());
}

TEST(ServiceWarn, FixedWindowThatButtonsCloseAndTheMouseDrags)
{
    QWidget owner;
    // A click closes the window, so each button gets a new one.
    for (const char* button : {"closebtn", "OkBtn"}) {
        SCOPED_TRACE(button);
        ServiceWarn warn(&owner);
        EXPECT_TRUE(warn.isWindow());
        EXPECT_EQ(warn.size(), QSize(360, 230));
        EXPECT_EQ(warn.minimumSize(), warn.maximumSize());
        warn.move(100, 80);
        warn.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&warn));

        const QPoint start = warn.mapToGlobal(QPoint(180, 100));
        WidgetTest::Drag(&warn, start, {QPoint(20, 0), QPoint(30, 0)});
        // The steps add up: x goes from 100 by 20 and then 30 to 150, while y stays at 80.
        EXPECT_EQ(warn.pos(), QPoint(150, 80));

        QTest::mouseClick(warn.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        EXPECT_FALSE(warn.isVisible());
    }
}

// The names the style sheet selects on.
TEST(Notices, CarryTheObjectNamesOfTheirSheetRules)
{
    // Parent of all the notices below, which it deletes at the end of the test.
    QWidget owner;
    struct Case
    {
        QWidget* notice;
        QStringList names;
    };
    const Case cases[] = {
        {new CToast(&owner), {"icon", "text"}},
        {new IconLabel(&owner), {"widget_icon_label", "label_icon", "label_text"}},
        {new OrderPrompt(&owner), {"widget_icon_label", "label_icon", "label_text"}},
        {new EmptyPrompt(&owner), {"emptyWidget", "icon_label", "text_label"}},
        {new ServiceWarn(&owner),
         {"titlewidget", "iconlabel", "titlelabel", "closebtn", "warninglable", "bottomwidget", "OkBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice->metaObject()->className());
        // Looked up as plain QWidgets, because the names belong to labels, buttons and containers
        // alike.
        for (const QString& name : c.names)
            EXPECT_NE(c.notice->findChild<QWidget*>(name), nullptr) << name.toStdString();
        c.notice->setAttribute(Qt::WA_DeleteOnClose, false);
    }
}

} // namespace
