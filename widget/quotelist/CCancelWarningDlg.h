#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QLabel;
class QVBoxLayout;

// "设置有修改，是否保存？": asked when the price-alert dialog closes with unsaved changes.
// "确定" only reports the wish (SigSubmitWarning); the asker submits and closes it.
class KESTWIDGET_EXPORT CCancelWarningDlg : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CCancelWarningDlg(QWidget* parent = nullptr);
    ~CCancelWarningDlg() override;

signals:
    void SigSubmitWarning();

public slots:
    void SltSureBtnClicked() override;

private:
    QVBoxLayout* m_layout;
    QLabel* m_message;
};
