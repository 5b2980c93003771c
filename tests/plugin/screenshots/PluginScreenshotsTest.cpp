/*
 * Renders popups, message boxes, the title bar, the tab bar, the flash label and the scroll area
 * to pictures and checks what can be measured in them. A test builds a widget, hands it to Save,
 * which shows, grabs and stores it, and then compares positions, texts and pixel colours with what
 * is expected. Positions are read after Save, because showing the widget and handling events lets
 * its layouts settle. The application's style sheet is shared state, which the fixture sets up
 * before a test and empties after it.
 */
#include "BasePopupWnd.h"
#include "BaseWidget.h"
#include "CBaseTabBar.h"
#include "CCommonPopup.h"
#include "CFlaslLabel.h"
#include "CMessageBox.h"
#include "CScrollArea.h"
#include "CStyleSheet.h"
#include "CTitleWnd.h"
#include "PopupWindow.h"
#include "PopupPictureCheck.h"
#include "PopupWnd.h"
#include "Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pictures of the main states under the default skin, for review by eye.
class PluginScreenshots : public ::testing::Test
{
protected:
    // Needed before each test and not once for all, because TearDown empties the application's
    // style sheet.
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Returns the same picture that was stored, so pixel checks and the saved file agree. The
    // checks are EXPECTs: a failed save or a blank picture is reported under its name and the test
    // goes on to its other pictures.
    static QImage Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        // grab renders the widget itself and does not copy the screen, so other windows on top of
        // it do not get into the picture.
        const QImage picture = widget->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("plugin"), QLatin1String(name)).isEmpty()) << name;
        EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
        return picture;
    }

    // The text stands between the title strip and the bottom row.
    static void ExpectMiddleText(const QWidget* window, const QString& text, int bottomRow = 40)
    {
        // The loop below checks nothing when no label bears the text, so its presence is asked for
        // separately.
        EXPECT_TRUE(KestTest::ShowsText(window, text));
        for (const QLabel* label : window->findChildren<const QLabel*>()) {
            if (label->text() == text) {
                // The band starts 30 px down and stops bottomRow above the lower edge. A window
                // 243 px high with the default 40 leaves 243 - 30 - 40 = 173 px, rows 30 to 202.
                // Popups without a button row pass 0.
                EXPECT_TRUE(KestTest::IsShownWithin(label, window,
                                                    QRect(0, 30, window->width(), window->height() - 30 - bottomRow)));
            }
        }
    }

    // A middle area with one line of text, as most dialogs have.
    static QWidget* Message(const QString& text, QWidget* parent)
    {
        // The layout and the label hang below this widget, so whoever owns it frees all three. The
        // margins of 30 and 20 px also keep text away from the points where tests sample the
        // ground colour.
        auto* middle = new QWidget(parent);
        auto* layout = new QVBoxLayout(middle);
        layout->setContentsMargins(30, 20, 30, 20);
        auto* label = new QLabel(text, middle);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #A6ADB8; font-size: 13px;"));
        layout->addWidget(label);
        return middle;
    }
};

// Fills the base tab bar with four tabs and makes the second one current. QMap runs through its
// keys in ascending order, so the ids 0 to 3 also settle the order in which the tabs are handed
// over.
class TabBar : public CBaseTabBar
{
public:
    TabBar()
    {
        QMap<int, QString> tabs;
        tabs.insert(0, QStringLiteral("港股"));
        tabs.insert(1, QStringLiteral("美股"));
        tabs.insert(2, QStringLiteral("沪深"));
        tabs.insert(3, QStringLiteral("期货"));
        CBaseTabBar::AddTabs(tabs);
        SetTabObjName(QStringLiteral("tab_button"));
        // The recorded id and the checked button are set separately and must name the same tab.
        // This has to follow AddTabs, because button(1) gives null while the group has no button
        // with that id.
        m_currentId = 1;
        m_buttonGroup->button(1)->setChecked(true);
    }
};

// A notice's lines read on the dark popup's ground.
TEST_F(PluginScreenshots, NoticeLinesReadOnTheDarkPopup)
{
    const QString text = QStringLiteral("为了您的账户安全,");
    PopupWindow notice;
    notice.SetTitleWnd(QStringLiteral("温馨提示"));
    auto* layout = new QVBoxLayout(notice.getMidWidget());
    auto* label = new QLabel(text, notice.getMidWidget());
    // The label gets a name but no colour of its own. Its colour therefore comes from outside the
    // test, and the contrast with the popup's ground is what the last check is about.
    label->setObjectName(QStringLiteral("mainText"));
    layout->addWidget(label);
    notice.resize(400, 220);
    const QImage picture = Save(&notice, "popup_window_notice_text");
    EXPECT_TRUE(KestPluginTest::ShowsReadableText(&notice, picture, text));
}

TEST_F(PluginScreenshots, BasePopupWndShowsTitleMessageAndButtonsInBothThemes)
{
    QColor middles[2];
    for (EPopupTheme theme : {EPopupTheme_Dark, EPopupTheme_Light}) {
        BasePopupWnd popup;
        popup.setTitleWnd(QStringLiteral("温馨提示"));
        popup.addMidWidget(Message(QStringLiteral("切换后会重启客户端，是否确认切换？"), &popup));
        popup.setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
        // The theme is set after the title, the middle area and the button texts, so it has to
        // reach parts that are already in place.
        popup.SetTheme(theme);
        popup.resize(340, 243);
        const QImage picture = Save(&popup, theme == EPopupTheme_Dark ? "popup_dark" : "popup_light");
        KestPluginTest::ExpectPopupPicture(&popup, picture, QStringLiteral("温馨提示"),
                                           {QStringLiteral("确定"), QStringLiteral("取消")});
        ExpectMiddleText(&popup, QStringLiteral("切换后会重启客户端，是否确认切换？"));
        // The point is below the 30 px title strip, and Message keeps its text 30 px from the
        // left, so x = 20 meets plain ground and no letters.
        middles[theme == EPopupTheme_Dark ? 0 : 1] = picture.pixelColor(20, 60);
    }
    // A dark and a light middle area.
    EXPECT_LT(middles[0].lightness(), 80);
    // Lightness runs from 0 to 255. With the bounds at 80 and 200, two themes painted in the same
    // middle grey could not pass.
    EXPECT_GT(middles[1].lightness(), 200);
}

TEST_F(PluginScreenshots, BasePopupWndButtonRowsPutTheirButtonsInOrder)
{
    BasePopupWnd special;
    special.setTitleWnd(QStringLiteral("下单确认"));
    special.addMidWidget(Message(QStringLiteral("委托价格偏离现价较大，是否仍然提交？"), &special));
    special.setBtnText({QStringLiteral("返回修改"), QStringLiteral("仍然提交")});
    special.resize(340, 200);
    const QImage goBack = Save(&special, "popup_go_back_first");
    // "Go back" first, in the main button's place.
    KestPluginTest::ExpectPopupPicture(&special, goBack, QStringLiteral("下单确认"),
                                       {QStringLiteral("返回修改"), QStringLiteral("仍然提交")});

    BasePopupWnd single;
    single.setTitleWnd(QStringLiteral("预警提醒消息"));
    single.addMidWidget(Message(QStringLiteral("腾讯控股 (00700) 已触发价格预警。"), &single));
    single.setBtnText({QStringLiteral("查看预警结果")});
    single.setSureBtnState(true);
    single.resize(340, 200);
    const QImage one = Save(&single, "popup_one_button");
    KestPluginTest::ExpectPopupPicture(&single, one, QStringLiteral("预警提醒消息"), {QStringLiteral("查看预警结果")});
    ExpectMiddleText(&single, QStringLiteral("腾讯控股 (00700) 已触发价格预警。"));

    // With false as second argument the popup shows no button row, so no button texts are set and
    // the middle text may stand as low as the window's lower edge.
    BasePopupWnd bare(nullptr, false);
    bare.setTitleWnd(QStringLiteral("客服"));
    bare.addMidWidget(Message(QStringLiteral("没有按钮行的弹窗。"), &bare));
    bare.resize(340, 160);
    const QImage none = Save(&bare, "popup_no_buttons");
    KestPluginTest::ExpectPopupPicture(&bare, none, QStringLiteral("客服"), {});
    ExpectMiddleText(&bare, QStringLiteral("没有按钮行的弹窗。"), 0);
    // The row still exists as a child and is merely not shown; the lookup relies on that, since
    // its result is used without a null check.
    EXPECT_FALSE(bare.findChild<QWidget*>(QStringLiteral("bottomWnd"))->isVisible());
}

TEST_F(PluginScreenshots, OtherPopupFamiliesShowTitleContentAndButton)
{
    PopupWindow window;
    window.SetTitleWnd(QStringLiteral("温馨提示"));
    auto* layout = new QVBoxLayout(window.getMidWidget());
    layout->setContentsMargins(50, 46, 50, 40);
    for (const char* line : {"为了您的账户安全,", "重置密码后首次交易登录，需要先修改密码!"}) {
        // Created without a parent: the layout hands the label to the middle widget, which then
        // deletes it.
        auto* label = new QLabel(QString::fromUtf8(line));
        label->setStyleSheet(QStringLiteral("color: #A6ADB8;"));
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    Save(&window, "popup_window");
    // The test gives this window no size, so its height is known only once Save has shown it.
    const int wh = window.height();
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, QStringLiteral("titlelable"), QRect(0, 0, window.width(), 32)));
    EXPECT_TRUE(KestTest::ShowsText(&window, QStringLiteral("温馨提示")));
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, QStringLiteral("surebtn"), QRect(0, wh - 50, window.width(), 50)));
    EXPECT_TRUE(KestTest::ShowsText(&window, QStringLiteral("重置密码后首次交易登录，需要先修改密码!")));
    // Just the 30 px title strip is left out here. The middle widget may reach down behind the
    // button row, to the window's lower edge.
    EXPECT_TRUE(KestTest::IsShownWithin(window.getMidWidget(), &window, QRect(0, 30, window.width(), wh - 30)));

    CCommonPopup common;
    common.SetCentralWidget(Message(QStringLiteral("深色弹窗的客户区。"), &common));
    // This size is for the client area and not for the whole popup, so the checks below take width
    // and height from the popup itself.
    common.SetClientSize(320, 180);
    const QImage commonPicture = Save(&common, "common_popup");
    ExpectMiddleText(&common, QStringLiteral("深色弹窗的客户区。"), 0);
    // The test sets no title on this popup, so the text has to come from the popup itself.
    EXPECT_TRUE(KestTest::ShowsText(&common, QStringLiteral("Kest港美股")));
    // Message leaves 20 px free below its text, so a point 10 px above the lower edge shows the
    // ground.
    EXPECT_LT(commonPicture.pixelColor(common.width() / 2, common.height() - 10).lightness(), 80) << "dark client area";

    PopupWnd bare;
    // The type selector keeps the dark ground to the popup. A rule without a selector would also
    // apply to the line edit and the label inside it.
    bare.setStyleSheet(QStringLiteral("PopupWnd { background-color: #1D2228; }"));
    auto* form = new QVBoxLayout(&bare);
    auto* account = new QLineEdit(&bare);
    account->setPlaceholderText(QStringLiteral("请输入手机号"));
    form->addWidget(new QLabel(QStringLiteral("<span style='color:#F7FBFF'>登录（任意处可拖动）</span>"), &bare));
    form->addWidget(account);
    bare.resize(280, 110);
    Save(&bare, "popup_wnd");
    EXPECT_TRUE(KestTest::IsShownWithin(account, &bare, bare.rect()));
    EXPECT_TRUE(KestTest::ShowsText(&bare, QStringLiteral("请输入手机号")));

    // Declared before the widget that loads the picture, so the directory and the file in it
    // outlast that widget.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(240, 120, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 240, 120);
    gradient.setColorAt(0, QColor("#2A5DB0"));
    gradient.setColorAt(1, QColor("#1D2228"));
    // A new QImage starts with undefined pixels; this fill covers the whole of it, corners
    // included.
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor("#F7FBFF"));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("背景图片"));
    // Drawing must be finished before the image is saved, so the painter is closed here and not
    // left to its destructor at the end of the test.
    painter.end();
    const QString path = dir.filePath(QStringLiteral("background.png"));
    ASSERT_TRUE(picture.save(path));
    BaseWidget widget;
    ASSERT_TRUE(widget.SetBackgroundImg(path.toUtf8().constData()));
    // The test never sizes the widget, so the equal size checked below has to follow from setting
    // the picture.
    const QImage background = Save(&widget, "base_widget");
    // The picture fills the widget: its blue corner at the top left, its dark one at the bottom right.
    EXPECT_EQ(background.size(), picture.size());
    // Both points lie one pixel inside their corners: the last pixel of 240 x 120 is (239, 119).
    // The tolerance of 12 leaves room for the gradient, which has already moved a little from its
    // end colours there.
    EXPECT_TRUE(KestTest::HasColourAt(background, QPoint(1, 1), QColor("#2A5DB0"), 12));
    EXPECT_TRUE(KestTest::HasColourAt(background, QPoint(238, 118), QColor("#1D2228"), 12));
}

TEST_F(PluginScreenshots, MessageBoxModesShowTheirButtonsUnderTheText)
{
    const char* names[] = {"message_box_mode0", "message_box_mode1", "message_box_mode2"};
    // Indexed by mode, like the names: mode 0 has the confirm button alone, mode 1 none, mode 2
    // both.
    const QStringList buttons[] = {{QStringLiteral("确定")}, {}, {QStringLiteral("确定"), QStringLiteral("取消")}};
    for (unsigned int mode : {0u, 1u, 2u}) {
        SCOPED_TRACE(mode);
        CMessageBox box(QStringLiteral("登录已失效，请重新登录"), mode == 1 ? QString() : QStringLiteral("提示"), mode);
        Save(&box, names[mode]);
        // Without a title of its own the box names the program.
        EXPECT_TRUE(KestTest::ShowsText(&box, mode == 1 ? QStringLiteral("Kest港美股") : QStringLiteral("提示")));
        EXPECT_TRUE(KestTest::ChildShownWithin(&box, QStringLiteral("content"), QRect(0, 30, box.width(), box.height() - 30)));
        EXPECT_TRUE(KestTest::ShowsText(&box, QStringLiteral("登录已失效，请重新登录")));
        const QRect text = KestTest::RectIn(box.findChild<QWidget*>(QStringLiteral("content")), &box);
        QStringList shown;
        for (const char* name : {"ok", "cancel"}) {
            const auto* button = box.findChild<const QPushButton*>(QLatin1String(name));
            // Both buttons must exist in all three modes, since the pointer is used unchecked. The
            // modes differ in which of them are visible.
            if (button->isVisible()) {
                shown << button->text();
                // Both rectangles are taken relative to the box, so they can be compared even if
                // the button and the text have different parents.
                EXPECT_GT(KestTest::RectIn(button, &box).top(), text.bottom()) << name;
                EXPECT_TRUE(KestTest::IsShownWithin(button, &box, box.rect())) << name;
            }
        }
        EXPECT_EQ(shown, buttons[mode]);
    }
    CMessageBox longText(QStringLiteral("服务器返回了一段很长的说明文字，消息框应当把它折成几行显示，而不是把窗口撑得很宽。"),
                         QStringLiteral("提示"), 2);
    Save(&longText, "message_box_long_text");
    // Wrapped inside the box, which keeps its width.
    const auto* content = longText.findChild<const QLabel*>(QStringLiteral("content"));
    EXPECT_TRUE(KestTest::IsShownWithin(content, &longText, longText.rect()));
    // Asks for at least two lines, with 4 px of slack. At a line height of 17 the bound is 30: one
    // line of 17 fails, two lines of 34 pass.
    EXPECT_GT(content->height(), 2 * content->fontMetrics().height() - 4);
    EXPECT_LT(longText.width(), 480);
}

TEST_F(PluginScreenshots, TitleBarTabBarFlashLabelAndScrollAreaShowTheirParts)
{
    CTitleWnd title;
    // This label and the two widgets after it have no parent; placing them in the bar's layouts
    // makes them its children, and the bar deletes them.
    auto* name = new QLabel(QStringLiteral("Kest港美股"));
    name->setStyleSheet(QStringLiteral("color: #FEFEFE;"));
    auto* middle = new QLabel(QStringLiteral("腾讯控股 00700"));
    middle->setStyleSheet(QStringLiteral("color: #A6ADB8;"));
    auto* refresh = new QPushButton(QStringLiteral("刷新"));
    title.AddWidget(ETitleLayout_Left, name);
    title.AddWidget(ETitleLayout_Middle, middle);
    title.AddWidget(ETitleLayout_Right, refresh);
    title.resize(640, 30);
    const QImage normal = Save(&title, "title_bar");
    // Left, middle and right groups where they belong, the window buttons at the right edge.
    EXPECT_TRUE(KestTest::IsShownWithin(name, &title, QRect(0, 0, 200, 30)));
    // The bands overlap, the middle and right ones from 400 to 439 and the right one and the
    // buttons from 520 to 559. They fix the rough place of a group and not its exact edge.
    EXPECT_TRUE(KestTest::IsShownWithin(middle, &title, QRect(200, 0, 240, 30)));
    EXPECT_TRUE(KestTest::IsShownWithin(refresh, &title, QRect(400, 0, 160, 30)));
    for (const char* button : {"minBtn", "expandBtn", "closeBtn"})
        EXPECT_TRUE(KestTest::ChildShownWithin(&title, QLatin1String(button), QRect(520, 0, 120, 30))) << button;
    title.SwitchExpandOrNarrow(false);
    const QImage maximized = Save(&title, "title_bar_maximized");
    EXPECT_TRUE(KestTest::ChildShownWithin(&title, QStringLiteral("narrowBtn"), QRect(520, 0, 120, 30)));
    // The maximise button turned into the restore button; the rest stays.
    const QRect button = KestTest::RectIn(title.findChild<QWidget*>(QStringLiteral("narrowBtn")), &title);
    // One rectangle is cut from both pictures, which compares like with like only because the
    // button keeps its place when it changes its name and look.
    EXPECT_NE(normal.copy(button), maximized.copy(button));
    EXPECT_EQ(normal.copy(0, 0, 400, 30), maximized.copy(0, 0, 400, 30));

    TabBar tabs;
    tabs.AddTitle(QStringLiteral("市场"));
    tabs.resize(360, 34);
    const QImage tabPicture = Save(&tabs, "tab_bar");
    // The four tabs from the left in order, then the title; the current tab underlined.
    int left = -1;
    // The button at index id is taken to be the tab with that id, so the tabs must be the bar's
    // first four buttons in order of creation. Starting from -1 lets the first tab stand at x = 0.
    for (int id = 0; id < 4; ++id) {
        QAbstractButton* tab = tabs.findChildren<QAbstractButton*>().at(id);
        EXPECT_TRUE(KestTest::IsShownWithin(tab, &tabs, tabs.rect())) << id;
        EXPECT_GT(KestTest::RectIn(tab, &tabs).left(), left) << id;
        left = KestTest::RectIn(tab, &tabs).left();
    }
    for (const char* text : {"港股", "美股", "沪深", "期货", "市场"})
        EXPECT_TRUE(KestTest::ShowsText(&tabs, QString::fromUtf8(text))) << text;
    const QRect current = KestTest::RectIn(tabs.findChildren<QAbstractButton*>().at(1), &tabs);
    const QRect other = KestTest::RectIn(tabs.findChildren<QAbstractButton*>().at(2), &tabs);
    // bottom() is itself the last row, so bottom() - 3 with height 4 covers the lowest four rows:
    // for a tab from 0 to 33 these are rows 30 to 33.
    const QRect underline(current.left(), current.bottom() - 3, current.width(), 4);
    // The strip is moved sideways onto the next tab with its size unchanged, so the two cuts can
    // differ in their pixels alone. One underlined tab next to a plain one gives such a
    // difference.
    EXPECT_NE(tabPicture.copy(underline), tabPicture.copy(underline.translated(other.left() - current.left(), 0)));

    // Calls updateIndex directly, so the test decides how many steps the label has taken before
    // the picture is made.
    struct Flash : CFlaslLabel
    {
        void Step(int ticks)
        {
            for (int i = 0; i < ticks; ++i)
                updateIndex();
        }
    } flash;
    flash.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flash.setStyleSheet(QStringLiteral("CFlaslLabel { background-color: #1D2228; font-size: 16px; }"));
    flash.resize(220, 30);
    flash.SetText(QStringLiteral("正在登录，请稍候"));
    flash.Step(3);
    const QImage flashing = Save(&flash, "flash_label");
    // The characters passed over are brighter than the rest: the fourth stands out.
    const int step = flash.fontMetrics().horizontalAdvance(QStringLiteral("正"));
    // Takes the characters as equally wide and starting at x = 0, which the left alignment and the
    // full-width text provide. With a step of 16, character 3 covers x 48 to 63. The highest
    // lightness is used because most pixels of a cell are dark ground and an average would hide
    // the letter.
    const auto brightest = [&](int character) {
        int most = 0;
        for (int x = character * step; x < (character + 1) * step; ++x)
            for (int y = 0; y < flashing.height(); ++y)
                most = std::max(most, flashing.pixelColor(x, y).lightness());
        return most;
    };
    // Three steps lead from index 0 to index 3, which must now outshine the first character by
    // more than 40 of 255 levels.
    EXPECT_GT(brightest(3), brightest(0) + 40);

    CScrollArea area;
    area.SetSpacing(6);
    area.SetMargins(6, 6, 6, 6);
    for (int i = 1; i <= 8; ++i) {
        auto* item = new QLabel(QStringLiteral("账户 %1　港股现金账户").arg(i));
        item->setFixedHeight(40);
        item->setStyleSheet(QStringLiteral("background-color: #2E3640; color: #F7FBFF; padding-left: 10px;"));
        area.AddWidget(item);
    }
    area.setStyleSheet(QStringLiteral("QWidget#scroll { background-color: #1D2228; }"));
    area.resize(260, 200);
    // Eight items of 40, seven gaps of 6 and two margins of 6 make 320 + 42 + 12 = 374 px. That is
    // more than the visible 200, so part of the list has to lie outside the view.
    area.Resize(260, 8 * 40 + 7 * 6 + 12);
    Save(&area, "scroll_area");
    // The first items show from the top, six pixels in; the rest wait below the fold.
    const QList<QLabel*> items = area.findChildren<QLabel*>();
    // The count guards the two lookups below: a further label inside the area could otherwise be
    // taken for the first or the last item.
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(KestTest::RectIn(items.first(), &area).topLeft(), QPoint(6, 6));
    EXPECT_TRUE(KestTest::IsShownWithin(items.first(), &area, area.rect()));
    // The last item starts at 6 + 7 * (40 + 6) = 328, well below the visible height of 200.
    EXPECT_GT(KestTest::RectIn(items.last(), &area).top(), area.height());
    EXPECT_TRUE(KestTest::ShowsText(&area, QStringLiteral("账户 1　港股现金账户")));
}

} // namespace
