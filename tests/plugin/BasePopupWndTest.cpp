/*
 * Drives BasePopupWnd through its public calls and simulated clicks, then checks what a user would
 * see: which button stands where, which virtual slot a click reaches, and whether the popup stays
 * open. Two subclasses observe the slots; one records each call and runs the default, the other
 * swallows the close request. Asking for the middle widget, or adding one, is what builds the
 * title, middle and bottom rows, so the tests do that before they look at the layout. Child
 * widgets are found by object name or by text, so renaming one in the popup breaks the lookups
 * here.
 */
#include "BasePopupWnd.h"
#include "CStyleSheet.h"
#include "WidgetProbe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records which of the three virtual slots a click reached, then runs the default.
class SlotProbe : public BasePopupWnd
{
public:
    using BasePopupWnd::BasePopupWnd;

    // Filled in call order, so a default that goes on to another slot shows up as a further entry.
    QStringList calls;

    void SltSureBtnClicked() override
    {
        calls << "sure";
        // The default closes the popup without going through CloseParent(), so a click on sure
        // records "sure" alone.
        BasePopupWnd::SltSureBtnClicked();
    }
    void SltCancelBtnClicked() override
    {
        calls << "cancel";
        // The qualified call runs the default itself, which in turn calls the virtual
        // CloseParent() and lands in the override below. One click on cancel therefore records
        // "cancel", then "close".
        BasePopupWnd::SltCancelBtnClicked();
    }
    void CloseParent() override
    {
        calls << "close";
        BasePopupWnd::CloseParent();
    }
};

// Overrides only CloseParent, as a dialog that must not just vanish does.
class KeepsOpen : public BasePopupWnd
{
public:
    using BasePopupWnd::BasePopupWnd;

    int closeRequests = 0;
    // Leaves out the base call on purpose: the popup stays visible and the test can count the
    // requests instead.
    void CloseParent() override { ++closeRequests; }
};

QWidget* Bottom(const BasePopupWnd& popup)
{
    // Callers dereference the result unchecked, so the object name must match the popup's bottom
    // strip.
    return popup.findChild<QWidget*>("bottomWnd");
}

QPushButton* ButtonWithText(const BasePopupWnd& popup, const QString& text)
{
    // Compares the whole text and takes the first match, hidden buttons included, so texts within
    // one popup must differ. Without a match the caller gets null.
    for (QPushButton* button : Bottom(popup)->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

TEST(BasePopupWnd, ButtonRowPlacesNamesAndRoutesEachTextList)
{
    struct Case
    {
        const char* label;
        QStringList texts;
        QStringList row;   // left to right: text|objectName
        QStringList routes; // what clicking each of them, left to right, runs
    };
    // Object names follow the order of the texts, while routes follow what the text means. With
    // "返回修改" first, the left button is named sureBtn yet runs cancel+close, and the right one,
    // cancelBtn, runs sure. In the reversed pair name and route agree again.
    const Case cases[] = {
        {"one text", {"确定"}, {"确定|sureBtn"}, {"sure"}},
        {"two texts", {"确定", "取消"}, {"确定|sureBtn", "取消|cancelBtn"}, {"sure", "cancel+close"}},
        {"go back first", {"返回修改", "仍然提交"}, {"返回修改|sureBtn", "仍然提交|cancelBtn"}, {"cancel+close", "sure"}},
        {"pair reversed", {"仍然提交", "返回修改"}, {"仍然提交|sureBtn", "返回修改|cancelBtn"}, {"sure", "cancel+close"}},
        {"no text", {}, {}, {}},
        {"three texts", {"a", "b", "c"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new popup for each case, because texts set after the first row is laid out only
        // relabel that row.
        SlotProbe popup;
        popup.getMidWidget()->setMinimumSize(300, 100);
        popup.setBtnText(c.texts);
        popup.show();
        const QStringList row = PluginTest::VisibleButtons(Bottom(popup));
        EXPECT_EQ(row, c.row);
        // Zero or three texts leave the bottom strip without a layout, so the expected row is
        // empty and the click loop below does not run.
        EXPECT_EQ(Bottom(popup)->layout() != nullptr, !c.row.isEmpty()) << "the row is laid out only for 1 or 2 texts";

        QStringList reached;
        for (const QString& entry : row) {
            popup.calls.clear();
            // The previous click closed the popup, and a button has to be visible again to be
            // clicked like a user would.
            popup.show();
            // The part before the bar is the text: "确定|sureBtn" looks up "确定".
            QTest::mouseClick(ButtonWithText(popup, entry.section('|', 0, 0)), Qt::LeftButton);
            // Joins one click's calls into one entry, such as "cancel+close", to compare with the
            // routes of the case.
            reached << popup.calls.join('+');
            EXPECT_FALSE(popup.isVisible()) << "the defaults close the popup";
        }
        EXPECT_EQ(reached, c.routes);
    }
}

TEST(BasePopupWnd, ButtonRowGeometry)
{
    BasePopupWnd two;
    two.getMidWidget()->setMinimumSize(300, 100);
    two.setBtnText({"确定", "取消"});
    two.show();
    const QWidget* bottom = Bottom(two);
    const QPushButton* sure = ButtonWithText(two, "确定");
    const QPushButton* cancel = ButtonWithText(two, "取消");
    EXPECT_EQ(bottom->height(), 40);
    // QRect::right() is the last pixel inside, x + width - 1, hence the extra 1. In a strip 300 px
    // wide the button's last pixel is 300 - 1 - 6 - 15 = 278.
    EXPECT_EQ(cancel->geometry().right(), bottom->width() - 1 - 6 - 15) << "6 px margin, then 15 px spacing";
    EXPECT_LT(sure->geometry().right(), cancel->geometry().left());

    BasePopupWnd one;
    one.getMidWidget()->setMinimumSize(300, 100);
    one.setBtnText({"我知道了"});
    one.show();
    const QPushButton* only = ButtonWithText(one, "我知道了");
    const int leftGap = only->geometry().left();
    const int rightGap = Bottom(one)->width() - 1 - only->geometry().right();
    // One pixel of difference is allowed because an odd remainder cannot be split evenly: 219 free
    // pixels become 109 and 110.
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << "centred between two stretches";
}

TEST(BasePopupWnd, LaterButtonTextsOnlyRelabelAndRename)
{
    BasePopupWnd popup;
    popup.getMidWidget()->setMinimumSize(300, 100);
    popup.setBtnText({"确定", "取消"});
    popup.show();
    QLayout* row = Bottom(popup)->layout();
    // The count covers spacings and stretches as well as buttons, so a row built a second time
    // would change it.
    const int items = row->count();

    popup.setBtnText({"返回修改", "仍然提交"});
    EXPECT_EQ(row->count(), items) << "no widget or spacing added";
    // The left button is still the one that runs sure, so it takes the second text and is now
    // named cancelBtn.
    EXPECT_EQ(PluginTest::VisibleButtons(Bottom(popup)), QStringList({"仍然提交|cancelBtn", "返回修改|sureBtn"}))
        << "the names swap, the places stay";

    // A single text reaches only the left button; the right one keeps its label and both keep
    // their names.
    popup.setBtnText({"好"});
    // Three texts are ignored altogether, so "好" from the call before survives.
    popup.setBtnText({"x", "y", "z"});
    EXPECT_EQ(row->count(), items);
    EXPECT_EQ(PluginTest::VisibleButtons(Bottom(popup)), QStringList({"好|cancelBtn", "返回修改|sureBtn"}));
}

TEST(BasePopupWnd, WithoutButtonsEveryButtonOperationIsInert)
{
    // The false builds the popup without buttons. The calls below must then be harmless, and the
    // getter answers false although the setter was just given true.
    BasePopupWnd popup(nullptr, false);
    QWidget* middle = popup.getMidWidget();
    popup.setBtnText({"确定", "取消"});
    popup.setSureBtnState(true);
    popup.setBotWndShow(true);
    popup.show();

    EXPECT_FALSE(popup.getSureBtnState());
    EXPECT_EQ(Bottom(popup)->layout(), nullptr);
    EXPECT_FALSE(Bottom(popup)->isVisible());
    EXPECT_TRUE(PluginTest::VisibleButtons(Bottom(popup)).isEmpty());
    QLayout* main = popup.layout();
    // Stops the test here if the bottom strip were placed too or an item were absent, since the
    // lines below dereference both items.
    ASSERT_EQ(main->count(), 2);
    EXPECT_NE(qobject_cast<BasePopupTitleWnd*>(main->itemAt(0)->widget()), nullptr);
    EXPECT_EQ(main->itemAt(1)->widget(), middle);
}

TEST(BasePopupWnd, SureStateAndBottomVisibility)
{
    BasePopupWnd popup;
    // Called only for its side effect of building the window; the widget itself is not needed.
    popup.getMidWidget();
    popup.setBtnText({"确定", "取消"});
    popup.show();
    EXPECT_TRUE(popup.getSureBtnState());
    popup.setSureBtnState(false);
    EXPECT_FALSE(popup.getSureBtnState());
    EXPECT_FALSE(ButtonWithText(popup, "确定")->isEnabled());
    popup.setBotWndShow(false);
    // isVisible() also needs a shown parent, so this says something about the strip only because
    // the popup is on screen.
    EXPECT_FALSE(Bottom(popup)->isVisible());
    popup.setBotWndShow(true);
    EXPECT_TRUE(Bottom(popup)->isVisible());

    BasePopupWnd hiddenFirst;
    hiddenFirst.setBotWndShow(false);
    hiddenFirst.getMidWidget();
    hiddenFirst.show();
    EXPECT_FALSE(Bottom(hiddenFirst)->isVisible()) << "a choice made before the layout holds";
}

TEST(BasePopupWnd, OverridingOnlyCloseParentCatchesCancelAndTitleClose)
{
    KeepsOpen popup;
    popup.getMidWidget()->setMinimumSize(300, 100);
    popup.setBtnText({"确定", "取消"});
    popup.show();

    // Cancel and the title's close button both end in the virtual CloseParent(), so one override
    // is enough to keep the dialog open.
    QTest::mouseClick(ButtonWithText(popup, "取消"), Qt::LeftButton);
    EXPECT_EQ(popup.closeRequests, 1);
    QTest::mouseClick(popup.findChild<QPushButton*>("closeBtn"), Qt::LeftButton);
    EXPECT_EQ(popup.closeRequests, 2);
    EXPECT_TRUE(popup.isVisible());

    QTest::mouseClick(ButtonWithText(popup, "确定"), Qt::LeftButton);
    EXPECT_EQ(popup.closeRequests, 2);
    EXPECT_FALSE(popup.isVisible()) << "sure keeps its own default";
}

TEST(BasePopupWnd, FirstMiddleWidgetBuildsTheWindowAndStaysPlaced)
{
    BasePopupWnd created;
    QWidget* middle = created.getMidWidget();
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(created.getMidWidget(), middle);
    EXPECT_EQ(created.layout()->count(), 3) << "title, middle, bottom";
    EXPECT_EQ(created.layout()->itemAt(1)->widget(), middle);

    BasePopupWnd added;
    // Both labels are children of the popup from the start, so they are freed with it even though
    // the second never enters the layout.
    QLabel* first = new QLabel("first", &added);
    QLabel* second = new QLabel("second", &added);
    added.addMidWidget(nullptr);
    EXPECT_EQ(added.layout()->count(), 0) << "a null widget builds nothing";
    added.addMidWidget(first);
    added.addMidWidget(second);
    // The getter reports the latest widget, while the layout keeps the first one in the middle
    // place.
    EXPECT_EQ(added.getMidWidget(), second);
    EXPECT_EQ(added.layout()->count(), 3);
    EXPECT_EQ(added.layout()->itemAt(1)->widget(), first);
    EXPECT_EQ(added.layout()->indexOf(second), -1);
}

TEST(BasePopupWnd, TitleWindowFlagsAndIcon)
{
    // Declared before the popup so that it is destroyed after it; the other way round, the owner
    // would delete a child that lives on the stack.
    QWidget owner;
    BasePopupWnd popup(&owner);
    popup.setTitleWnd("温馨提示");
    EXPECT_EQ(popup.findChild<QLabel*>("topText")->text(), "温馨提示");
    EXPECT_EQ(popup.windowTitle(), "温馨提示");
    EXPECT_TRUE(popup.isWindow()) << "a parent does not embed the popup";
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(popup.windowIcon().isNull()) << "the logo resource is built in";

    const auto* title = popup.findChild<BasePopupTitleWnd*>();
    EXPECT_EQ(PluginTest::VisibleButtons(title), QStringList()) << "hidden until laid out";
    popup.getMidWidget();
    popup.show();
    EXPECT_EQ(PluginTest::VisibleButtons(title), QStringList({"|closeBtn"})) << "a popup only closes";
    EXPECT_EQ(title->height(), 30);
}

// The title bar's colour at a spot no label covers.
QColor TitleColour(BasePopupWnd& popup)
{
    auto* title = popup.findChild<BasePopupTitleWnd*>();
    return title->grab().toImage().pixelColor(title->width() / 2, 3);
}

TEST(BasePopupWnd, ThemeReachesDialogTitleAndTextAndTheStyleSheetFollows)
{
    // The style sheet belongs to the whole application, and the colours checked below come from
    // it, so it has to be set before the popup is grabbed.
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    BasePopupWnd popup;
    popup.getMidWidget()->setMinimumSize(300, 100);
    popup.setBtnText({"确定", "取消"});
    popup.show();
    EXPECT_EQ(TitleColour(popup), QColor("#2E3640"));
    // Grabs anew on each call, so the same lambda reads the strip's top pixel row before and after
    // the theme change.
    const auto bottomLine = [&] { return Bottom(popup)->grab().toImage().pixelColor(3, 0); };
    EXPECT_EQ(bottomLine(), QColor("#000000"));

    popup.SetTheme(EPopupTheme_Light);
    // The casts give the braced list a single element type, without which it could not be deduced.
    for (const QWidget* widget : {static_cast<const QWidget*>(&popup),
                                  static_cast<const QWidget*>(popup.findChild<BasePopupTitleWnd*>()),
                                  static_cast<const QWidget*>(popup.findChild<QLabel*>("topText"))})
        EXPECT_EQ(widget->property("theme").toString(), "1") << widget->metaObject()->className();
    EXPECT_EQ(TitleColour(popup), QColor("#EDEFF2")) << "re-polished while shown";
    EXPECT_EQ(bottomLine(), QColor("#DCDFE6")) << "content rules that select on the theme follow too";
    EXPECT_EQ(popup.grab().toImage().pixelColor(popup.width() / 2, popup.height() / 2), QColor("#FFFFFF"));

    popup.SetTheme(EPopupTheme_Dark);
    EXPECT_EQ(TitleColour(popup), QColor("#2E3640"));
    // Takes the sheet off the application again, so that tests running later in this process are
    // not styled by it.
    qApp->setStyleSheet(QString());
}

} // namespace
