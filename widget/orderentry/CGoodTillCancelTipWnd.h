#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QCheckBox;
class QLabel;

// Explains the good-till-cancel validity of a stop order before the customer keeps it.
// "继续" and "取消" both close; the stop panel that opened the tip goes back to a day order
// after "取消" (WasCancelled), and no other panel does: the trade window's and the
// fast-trade window's orders are separate. The "不再提醒" box, shown only when asked for,
// tells every panel at once whenever it is clicked; the choice is kept in memory by the
// panels.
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
