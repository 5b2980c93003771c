/*
 * Lets the user edit three settings held by the KestConfig singleton. The constructor builds the
 * form first and then loads the current values into it, remembering the colour mode it found.
 * Nothing is written while the user clicks; the sure slot copies the controls back, announces a
 * colour change if there is one, saves and closes.
 */
#include "SystemConfig.h"

#include "CGlobalVar.h"
#include "KestConfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These texts are the stored values of the colour mode, compared and written as they are; changing
// one would stop modes already saved from being recognised.
const QString kRedUp = QStringLiteral("red_up");
const QString kGreenUp = QStringLiteral("green_up");

// Serves both check boxes and radio buttons. The name goes through QLatin1String, so it must stay
// plain ASCII; the text may be Chinese, as tr reads it as UTF-8.
template <class Button>
Button* Choice(const char* name, const char* text, QWidget* parent)
{
    auto* button = new Button(SystemConfig::tr(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setIconSize(QSize(14, 14));
    return button;
}

QLabel* Heading(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(SystemConfig::tr(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

} // namespace

SystemConfig::SystemConfig(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setObjectName(QStringLiteral("SystemConfig"));
    BuildForm(getMidWidget());
    setTitleWnd(QStringLiteral("系统设置"));
    // Closing destroys the dialog, so it must be created with new, and no pointer to it may be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);

    KestConfig* config = KestConfig::getInstance();
    ui.check_startup->setChecked(config->CfgGetStartupState());
    // Any exit mode other than EXIT_TO_TRAY shows as quitting, and sure then stores it as
    // EXIT_QUIT.
    if (config->getExitMode() == EXIT_TO_TRAY)
        ui.radio_totask->setChecked(true);
    else
        ui.radio_exit->setChecked(true);
    // A mode that is neither of the two known texts leaves both colour buttons unchecked.
    m_colorMode = config->getColorMode();
    if (m_colorMode == kRedUp)
        ui.radio_redup->setChecked(true);
    else if (m_colorMode == kGreenUp)
        ui.radio_greenup->setChecked(true);
}

SystemConfig::~SystemConfig() = default;

void SystemConfig::BuildForm(QWidget* middle)
{
    ui.verticalLayout = new QVBoxLayout(middle);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout->setSpacing(0);
    ui.widget_content = new QWidget(middle);
    ui.widget_content->setObjectName(QStringLiteral("widget_content"));
    ui.widget_content->resize(340, 320);
    ui.verticalLayout->addWidget(ui.widget_content);
    ui.verticalLayout_2 = new QVBoxLayout(ui.widget_content);
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->setSpacing(10);
    ui.verticalLayout_2->setContentsMargins(30, 10, 30, 30);

    QWidget* content = ui.widget_content;
    ui.label_startup = Heading("label_startup", "开机启动:", content);
    ui.check_startup = Choice<QCheckBox>("check_startup", "开机时自动启动", content);
    ui.label_exitmode = Heading("label_exitmode", "退出方式:", content);
    ui.radio_totask = Choice<QRadioButton>("radio_totask", "最小化到任务栏通知区域，不退出程序 ", content);
    ui.radio_exit = Choice<QRadioButton>("radio_exit", "退出程序", content);
    ui.label_color = Heading("label_color", "涨跌颜色:", content);
    ui.radio_redup = Choice<QRadioButton>("radio_redup", "红涨 绿跌", content);
    ui.radio_greenup = Choice<QRadioButton>("radio_greenup", "绿涨 红跌", content);
    // The order of this list is the order of the rows from top to bottom.
    for (QWidget* widget : {static_cast<QWidget*>(ui.label_startup), static_cast<QWidget*>(ui.check_startup),
                            static_cast<QWidget*>(ui.label_exitmode), static_cast<QWidget*>(ui.radio_totask),
                            static_cast<QWidget*>(ui.radio_exit), static_cast<QWidget*>(ui.label_color),
                            static_cast<QWidget*>(ui.radio_redup), static_cast<QWidget*>(ui.radio_greenup)})
        ui.verticalLayout_2->addWidget(widget);

    // Radio buttons with the same parent exclude one another by default, so without two groups
    // choosing a colour would clear the exit choice.
    ui.exit_group = new QButtonGroup(this);
    ui.exit_group->setObjectName(QStringLiteral("exit_group"));
    ui.exit_group->addButton(ui.radio_totask);
    ui.exit_group->addButton(ui.radio_exit);
    ui.color_group = new QButtonGroup(this);
    ui.color_group->setObjectName(QStringLiteral("color_group"));
    ui.color_group->addButton(ui.radio_redup);
    ui.color_group->addButton(ui.radio_greenup);
}

void SystemConfig::SltSureBtnClicked()
{
    KestConfig* config = KestConfig::getInstance();
    config->CfgSetStartupState(ui.check_startup->isChecked());
    config->setExitMode(ui.radio_totask->isChecked() ? EXIT_TO_TRAY : EXIT_QUIT);
    // With neither button checked the mode is empty and the stored colour stays untouched.
    const QString mode = ui.radio_greenup->isChecked() ? kGreenUp : ui.radio_redup->isChecked() ? kRedUp : QString();
    // Opened with red_up and confirmed with green_up, the mode is stored and announced; confirmed
    // with red_up again, neither happens.
    if (!mode.isEmpty() && mode != m_colorMode) {
        config->setColorMode(mode);
        m_colorMode = mode;
        // Emitted after the new mode is set, so that a directly connected slot reading the
        // configuration already gets the new colours.
        emit CGlobalVar::GetInstance()->changeColorMode();
    }
    // Saving comes after all the setters, so one call covers the three settings.
    config->SaveCfg();
    close();
}
