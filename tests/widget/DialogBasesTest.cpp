/*
 * Checks the shared bases of dialogs: a frameless box, a window of steps, a button factory and a
 * text box as high as its text. Boxes get their middle and bottom layouts, are shown, and are then
 * measured against their screen. Inner widgets are found by object name, so the tests depend on
 * those names. The step window deletes itself when closed, which decides whether a test may hold
 * it on the stack.
 */
#include "BaseBombBox.h"
#include "CBaseQPushtton.h"
#include "CBaseTextEdit.h"
#include "CButtonFactory.h"
#include "FrameTestSupport.h"
#include "LogRecorder.h"
#include "MainFrameWidgetsSupport.h"
#include "StepMessageBase.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The layout comes back without a parent; setting it on a widget gives both the layout and the
// label their owner.
QLayout* LabelLayout(const QString& text)
{
    auto* layout = new QHBoxLayout;
    layout->addWidget(new QLabel(text));
    return layout;
}

// Where a box of that size stands when centred on the screen.
QPoint CentredOn(const QScreen* screen, const QSize& size)
{
    // The whole screen counts, task bars included, and its origin is added for screens that do not
    // start at (0, 0). A 300 x 200 box on an 800 x 600 screen at the origin stands at (250, 200).
    const QRect area = screen->geometry();
    return QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

TEST(BaseBombBox, FramelessModalBoxCentredOnItsScreen)
{
    QWidget owner;
    // The owner stands off the middle, so that centring on the owner instead of its screen would
    // give another position.
    owner.setGeometry(30, 40, 200, 100);
    owner.show();
    BaseBombBox box(&owner, true);
    EXPECT_TRUE(box.isModal());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    box.SetTitle(QStringLiteral("委托确认"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("topText"))->text(), QStringLiteral("委托确认"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("委托确认"));
    EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("topClose"))->property("systemMode"), QStringLiteral("WIN"));
    box.SetMiddleLayout(LabelLayout(QStringLiteral("买入 腾讯控股 00700  100股 @ 388.20")));
    box.SetBottomLayout(LabelLayout(QStringLiteral("确认")));

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The position depends on the size, so the box must have its final size before it is centred.
    EXPECT_EQ(box.size(), box.sizeHint());
    EXPECT_EQ(box.pos(), CentredOn(owner.screen(), box.size()));
    EXPECT_TRUE(box.findChild<QWidget*>(QStringLiteral("bottomWnd"))->isVisible());

    // Without parent: the primary screen.
    BaseBombBox alone;
    alone.SetMiddleLayout(LabelLayout(QStringLiteral("订单详情")));
    alone.show();
    EXPECT_EQ(alone.pos(), CentredOn(QGuiApplication::primaryScreen(), alone.size()));
}

TEST(BaseBombBox, WithoutTheBottomFlagNoBottomAreaShows)
{
    BaseBombBox with(nullptr, true);
    with.SetMiddleLayout(LabelLayout(QStringLiteral("中间")));
    with.SetBottomLayout(LabelLayout(QStringLiteral("底部")));
    with.show();

    // Same contents as the box above, so the difference in height can come only from the bottom
    // area.
    BaseBombBox without(nullptr, false);
    without.SetMiddleLayout(LabelLayout(QStringLiteral("中间")));
    without.SetBottomLayout(LabelLayout(QStringLiteral("底部")));
    without.show();
    QWidget* bottom = without.findChild<QWidget*>(QStringLiteral("bottomWnd"));
    EXPECT_FALSE(bottom->isVisible());
    // The label was still placed in the bottom area; it is invisible because the area around it
    // is.
    EXPECT_FALSE(bottom->findChild<QLabel*>()->isVisible());
    EXPECT_LT(without.height(), with.height());

    // A second layout replaces the first.
    without.SetMiddleLayout(LabelLayout(QStringLiteral("新的")));
    // The new label as first item shows that the old layout was removed and not added to.
    EXPECT_EQ(without.findChild<QWidget*>(QStringLiteral("middWnd"))->layout()->itemAt(0)->widget()->property("text"),
              QStringLiteral("新的"));
}

TEST(BaseBombBox, CloseButtonClosesAndTheMouseDrags)
{
    BaseBombBox box;
    box.SetMiddleLayout(LabelLayout(QStringLiteral("订单详情")));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint before = box.pos();
    // Anywhere but on the close button.
    WidgetTest::Drag(&box, box.mapToGlobal(QPoint(8, box.height() - 8)), {QPoint(-15, 5), QPoint(-5, 5)});
    // The steps of the drag add up: (-15, 5) and (-5, 5) move the box by (-20, 10).
    EXPECT_EQ(box.pos(), before + QPoint(-20, 10));

    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("topClose")), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    // Closing by the button counts as a cancel, which is what a caller of exec() would get.
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

// Needs two screens: the KestWidgetTests.TwoScreens test runs it on an X server with two
// (800 x 600 and 640 x 480), and says so through KEST_EXPECT_SCREENS. Both of that server's
// screens start at (0, 0), where Qt puts a moved window on the first screen holding the
// point; so the position tells the screen chosen, not the window's screen.
TEST(BaseBombBoxScreens, OpensOnTheScreenOfItsParent)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // An unset variable reads as 0, so at least two screens are required in any case.
    if (screens.size() < qMax(2, qEnvironmentVariableIntValue("KEST_EXPECT_SCREENS"))) {
        // With one screen the outcome depends on the variable: a run that announced two fails
        // here, while an ordinary run goes on to the skip.
        ASSERT_LT(qEnvironmentVariableIntValue("KEST_EXPECT_SCREENS"), 2) << "the server has one screen only";
        GTEST_SKIP() << "one screen only";
    }
    for (QScreen* screen : screens) {
        SCOPED_TRACE(testing::Message() << "screen " << screens.indexOf(screen));
        QWidget owner;
        owner.resize(200, 100);
        // Asking for the id creates the native window; before that windowHandle() is null and no
        // screen could be set.
        owner.winId();
        owner.windowHandle()->setScreen(screen);
        owner.show();
        ASSERT_EQ(owner.screen(), screen);
        BaseBombBox box(&owner);
        box.SetMiddleLayout(LabelLayout(QStringLiteral("委托确认")));
        box.show();
        EXPECT_EQ(box.pos(), CentredOn(screen, box.size()));
    }
}

TEST(StepMessageBase, PagesAreMadeOnDemand)
{
    // Lives on the heap because closing deletes it; the QPointer shows at the end that this
    // happened.
    QPointer<StepMessageBase> wizard = new StepMessageBase;
    auto* stack = wizard->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 1);

    QWidget* first = wizard->GetPage(0);
    EXPECT_EQ(first, stack->widget(0));
    EXPECT_EQ(first->objectName(), QStringLiteral("widget_content"));
    // Index 1 is just past the only page, so the page is made now. Asking again further down
    // returns the same page.
    QWidget* second = wizard->GetPage(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(second->objectName(), QStringLiteral("widget_content"));
    EXPECT_EQ(wizard->GetPage(1), second);

    // With two pages the next new index would be 2. An index of 3 would leave a gap and -1 is
    // negative, so both give null, log a message and add no page.
    for (int index : {3, -1}) {
        // A fresh recorder for each index, so that a message from the first call cannot satisfy
        // the check of the second.
        KestTest::LogRecorder log;
        EXPECT_EQ(wizard->GetPage(index), nullptr) << index;
        EXPECT_TRUE(log.Messages().join('\n').contains(QStringLiteral("Invalid page index"))) << index;
    }
    EXPECT_EQ(stack->count(), 2);

    wizard->SetBtnText(QStringLiteral("下一步"));
    wizard->SetTitle(QStringLiteral("设置交易密码"));
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("设置交易密码"));
    // The second argument sets whether the confirm button is enabled, apart from the choice of
    // page.
    wizard->SetCurrentPage(1, false);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_FALSE(wizard->getSureBtnState());
    wizard->SetCurrentPage(0, true);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_TRUE(wizard->getSureBtnState());

    EXPECT_EQ(wizard->windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
    wizard->show();
    wizard->close();
    // close() only schedules the deletion, so the event is delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
}

TEST(StepMessageBase, WidgetEnabledChangesOnlyWhatDiffers)
{
    StepMessageBase wizard;
    // This window is on the stack, so it must not delete itself.
    wizard.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* field = new QLabel(wizard.GetPage(0));
    field->setObjectName(QStringLiteral("pwd"));
    wizard.SetWidgetEnabled(false, field, QStringLiteral("x"));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->objectName(), QStringLiteral("x"));
    // The field is already disabled, so the call has no effect and the new name is dropped too: it
    // stays "x" until the state really changes.
    wizard.SetWidgetEnabled(false, field, QStringLiteral("y"));
    EXPECT_EQ(field->objectName(), QStringLiteral("x"));
    wizard.SetWidgetEnabled(true, field, QStringLiteral("pwd"));
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->objectName(), QStringLiteral("pwd"));
    // A null widget is accepted.
    wizard.SetWidgetEnabled(true, nullptr, QStringLiteral("z"));
}

TEST(ButtonFactory, KindsGiveTheirClassesAtTheirSize)
{
    struct Case
    {
        int type;
        const char* className;
    };
    // Types 0 and 1 share one class. Types outside 0 to 4 give null, as the last loop checks.
    const Case cases[] = {{0, "QPushColoModeButton"},
                          {1, "QPushColoModeButton"},
                          {2, "QPushBlueButton"},
                          {3, "QPushGrayButton"},
                          {4, "QPushTransparentButton"}};
    CButtonFactory* factory = CButtonFactory::GetInstance();
    EXPECT_EQ(factory, CButtonFactory::GetInstance());
    for (const Case& c : cases) {
        // The factory returns the button without a parent, so the caller owns it and has to delete
        // it or give it one.
        std::unique_ptr<QPushButton> button(factory->CreateButton(c.type, 80, 30));
        ASSERT_NE(button, nullptr) << c.type;
        EXPECT_STREQ(button->metaObject()->className(), c.className);
        EXPECT_TRUE(button->inherits("CBaseQPushtton"));
        EXPECT_EQ(button->parent(), nullptr);
        // Equal minimum and maximum fix the size, so no layout can stretch the button.
        EXPECT_EQ(button->minimumSize(), QSize(80, 30));
        EXPECT_EQ(button->maximumSize(), QSize(80, 30));
    }
    for (int type : {-1, 5, 7})
        EXPECT_EQ(factory->CreateButton(type, 80, 30), nullptr) << type;
}

// Block heights in whole pixels, as the box fixes its own.
int DocumentHeight(const CBaseTextEdit& edit)
{
    // The frame takes its width at the top and at the bottom, and the fraction is cut off: a
    // document 57.6 high in a frame of 1 gives 57 + 2 = 59.
    return static_cast<int>(edit.document()->size().height()) + 2 * edit.frameWidth();
}

TEST(BaseTextEdit, EveryParagraphGetsItsMarginAndTheBoxItsTextsHeight)
{
    QWidget page;
    page.resize(360, 400);
    auto* edit = new CBaseTextEdit(&page);
    edit->setGeometry(0, 0, 360, 40);
    page.show();
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);

    // Each line break starts a new block, so these three lines must give three blocks, each with
    // the bottom margin of 6.
    edit->SetTextBlockFormat(QStringLiteral("1. 新增港股暗盘交易\n2. 优化行情刷新\n3. 修复已知问题"), 0, 6);
    int blocks = 0;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next(), ++blocks) {
        EXPECT_EQ(block.blockFormat().bottomMargin(), 6);
        EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
    }
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(edit->height(), DocumentHeight(*edit));
    EXPECT_EQ(edit->minimumHeight(), edit->maximumHeight());
    // A scroll range of 0 means that the whole text fits into the box.
    EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0);

    // Narrower: the text wraps to more lines and the box grows with it.
    const int wide = edit->height();
    // Sixty Chinese characters without a space can still wrap, since a line may break between any
    // two of them.
    edit->SetTextBlockFormat(QString(60, QChar(0x80A1)), 20, 0);
    const int oneWidth = edit->height();
    // Asks for a new width only. The box had fixed its height for the old width, so it has to work
    // it out again during the resize.
    edit->resize(120, edit->height());
    EXPECT_GT(edit->height(), oneWidth);
    // Lets work posted by the resize finish, so that the settled height is compared.
    QApplication::processEvents();
    EXPECT_EQ(edit->height(), DocumentHeight(*edit));
    EXPECT_EQ(edit->verticalScrollBar()->maximum(), 0);
    EXPECT_NE(wide, 0);
}

TEST(BaseTextEdit, LineHeightOfTheFirstParagraphAndPlainText)
{
    CBaseTextEdit edit;
    edit.resize(300, 30);
    // The tags must stay in the text as typed, so the string is not read as rich text. The height
    // of 22 goes to the first paragraph alone; the second keeps single spacing.
    edit.SetTextLineHeight(QStringLiteral("<b>订单成交后</b>\n第二段"), 22);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("<b>订单成交后</b>\n第二段"));
    const QTextBlock first = edit.document()->begin();
    EXPECT_EQ(first.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_EQ(first.blockFormat().lineHeight(), 22);
    EXPECT_EQ(first.next().blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
    EXPECT_EQ(edit.height(), DocumentHeight(edit));
}

} // namespace
