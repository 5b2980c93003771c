#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;

// "系统设置": start at login, what closing the main window does, and which colour rises.
// Sure stores all three and writes the user cache; a changed colour mode is announced
// once, so that open panels repaint. Cancel and the close button store nothing.
class KESTWIDGET_EXPORT SystemConfig : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit SystemConfig(QWidget* parent = nullptr);
    ~SystemConfig() override;

public slots:
    void SltSureBtnClicked() override;

private:
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QWidget* widget_content = nullptr;
        QVBoxLayout* verticalLayout_2 = nullptr;
        QLabel* label_startup = nullptr;
        QCheckBox* check_startup = nullptr;
        QLabel* label_exitmode = nullptr;
        QRadioButton* radio_totask = nullptr;
        QRadioButton* radio_exit = nullptr;
        QLabel* label_color = nullptr;
        QRadioButton* radio_redup = nullptr;
        QRadioButton* radio_greenup = nullptr;
        QButtonGroup* exit_group = nullptr;
        QButtonGroup* color_group = nullptr;
    };

    void BuildForm(QWidget* middle);

    Form ui;
    QString m_colorMode;
};
