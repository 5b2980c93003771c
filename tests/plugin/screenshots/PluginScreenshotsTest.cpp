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

namespace {

// Pictures of the main states under the default skin, for review by eye.
class PluginScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static void Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("plugin"), QLatin1String(name)).isEmpty()) << name;
    }

    // A middle area with one line of text, as most dialogs have.
    static QWidget* Message(const QString& text, QWidget* parent)
    {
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
        m_currentId = 1;
        m_buttonGroup->button(1)->setChecked(true);
    }
};

TEST_F(PluginScreenshots, BasePopupWndInBothThemes)
{
    for (EPopupTheme theme : {EPopupTheme_Dark, EPopupTheme_Light}) {
        BasePopupWnd popup;
        popup.setTitleWnd(QStringLiteral("温馨提示"));
        popup.addMidWidget(Message(QStringLiteral("切换后会重启客户端，是否确认切换？"), &popup));
        popup.setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
        popup.SetTheme(theme);
        popup.resize(340, 243);
        Save(&popup, theme == EPopupTheme_Dark ? "popup_dark" : "popup_light");
    }
}

TEST_F(PluginScreenshots, BasePopupWndButtonRows)
{
    BasePopupWnd special;
    special.setTitleWnd(QStringLiteral("下单确认"));
    special.addMidWidget(Message(QStringLiteral("委托价格偏离现价较大，是否仍然提交？"), &special));
    special.setBtnText({QStringLiteral("返回修改"), QStringLiteral("仍然提交")});
    special.resize(340, 200);
    Save(&special, "popup_go_back_first");

    BasePopupWnd single;
    single.setTitleWnd(QStringLiteral("预警提醒消息"));
    single.addMidWidget(Message(QStringLiteral("腾讯控股 (00700) 已触发价格预警。"), &single));
    single.setBtnText({QStringLiteral("查看预警结果")});
    single.setSureBtnState(true);
    single.resize(340, 200);
    Save(&single, "popup_one_button");

    BasePopupWnd bare(nullptr, false);
    bare.setTitleWnd(QStringLiteral("客服"));
    bare.addMidWidget(Message(QStringLiteral("没有按钮行的弹窗。"), &bare));
    bare.resize(340, 160);
    Save(&bare, "popup_no_buttons");
}

TEST_F(PluginScreenshots, OtherPopupFamilies)
{
    PopupWindow window;
    window.SetTitleWnd(QStringLiteral("温馨提示"));
    auto* layout = new QVBoxLayout(window.getMidWidget());
    layout->setContentsMargins(50, 46, 50, 40);
    for (const char* line : {"为了您的账户安全,", "重置密码后首次交易登录，需要先修改密码!"}) {
        auto* label = new QLabel(QString::fromUtf8(line));
        label->setStyleSheet(QStringLiteral("color: #A6ADB8;"));
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    Save(&window, "popup_window");

    CCommonPopup common;
    common.SetCentralWidget(Message(QStringLiteral("深色弹窗的客户区。"), &common));
    common.SetClientSize(320, 180);
    Save(&common, "common_popup");

    PopupWnd bare;
    bare.setStyleSheet(QStringLiteral("PopupWnd { background-color: #1D2228; }"));
    auto* form = new QVBoxLayout(&bare);
    auto* account = new QLineEdit(&bare);
    account->setPlaceholderText(QStringLiteral("请输入手机号"));
    form->addWidget(new QLabel(QStringLiteral("<span style='color:#F7FBFF'>登录（任意处可拖动）</span>"), &bare));
    form->addWidget(account);
    bare.resize(280, 110);
    Save(&bare, "popup_wnd");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(240, 120, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 240, 120);
    gradient.setColorAt(0, QColor("#2A5DB0"));
    gradient.setColorAt(1, QColor("#1D2228"));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor("#F7FBFF"));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("背景图片"));
    painter.end();
    const QString path = dir.filePath(QStringLiteral("background.png"));
    ASSERT_TRUE(picture.save(path));
    BaseWidget widget;
    ASSERT_TRUE(widget.SetBackgroundImg(path.toUtf8().constData()));
    Save(&widget, "base_widget");
}

TEST_F(PluginScreenshots, MessageBoxModes)
{
    const char* names[] = {"message_box_mode0", "message_box_mode1", "message_box_mode2"};
    for (unsigned int mode : {0u, 1u, 2u}) {
        CMessageBox box(QStringLiteral("登录已失效，请重新登录"), mode == 1 ? QString() : QStringLiteral("提示"), mode);
        Save(&box, names[mode]);
    }
    CMessageBox longText(QStringLiteral("服务器返回了一段很长的说明文字，消息框应当把它折成几行显示，而不是把窗口撑得很宽。"),
                         QStringLiteral("提示"), 2);
    Save(&longText, "message_box_long_text");
}

TEST_F(PluginScreenshots, TitleBarTabBarFlashLabelAndScrollArea)
{
    CTitleWnd title;
    auto* name = new QLabel(QStringLiteral("Kest港美股"));
    name->setStyleSheet(QStringLiteral("color: #FEFEFE;"));
    auto* middle = new QLabel(QStringLiteral("腾讯控股 00700"));
    middle->setStyleSheet(QStringLiteral("color: #A6ADB8;"));
    auto* refresh = new QPushButton(QStringLiteral("刷新"));
    title.AddWidget(ETitleLayout_Left, name);
    title.AddWidget(ETitleLayout_Middle, middle);
    title.AddWidget(ETitleLayout_Right, refresh);
    title.resize(640, 30);
    Save(&title, "title_bar");
    title.SwitchExpandOrNarrow(false);
    Save(&title, "title_bar_maximized");

    TabBar tabs;
    tabs.AddTitle(QStringLiteral("市场"));
    tabs.resize(360, 34);
    Save(&tabs, "tab_bar");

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
    Save(&flash, "flash_label");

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
    area.Resize(260, 8 * 40 + 7 * 6 + 12);
    Save(&area, "scroll_area");
}

} // namespace
