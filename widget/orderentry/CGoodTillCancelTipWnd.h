#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QCheckBox;
class QLabel;

// Explains the good-till-cancel validity of a stop order before the customer keeps it.
// "继续" only closes; "取消" tells every stop panel (through the signal hub) to go back to a
// day order, then closes. The "不再提醒" box, shown only when asked for, tells every panel
// at once whenever it is clicked; the choice is kept in memory by the panels.
class KESTWIDGET_EXPORT CGoodTillCancelTipWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CGoodTillCancelTipWnd(bool showNoRemind, QWidget* parent = nullptr);
    ~CGoodTillCancelTipWnd() override;

    // Whether "取消" ended the last run.
    bool WasCancelled() const { return m_cancelled; }

public slots:
    void SltSureBtnClicked() override;
    void SltCancelBtnClicked() override;

private:
    QLabel* m_explain;
    QCheckBox* m_noRemind;
    bool m_cancelled = false;
};
