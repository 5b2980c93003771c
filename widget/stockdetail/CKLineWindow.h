#pragma once

#include "kestwidget_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>

class CRightsMenu;
class CRightsPopupWnd;
class QPushButton;
class QStackedLayout;
class VornQtUIComponentKLineTrend;

// The stock page's K-line chart under a thin transparent bar that carries the ex-rights
// button. The button's menu sets the process-wide ex-rights mode and announces a change on
// the signal hub, after which the K-line feeder rebuilds the daily chart. Resting on a
// corporate-action mark of the chart shows the events of that date in a small popup.
class KESTWIDGET_EXPORT CKLineWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CKLineWindow(QWidget* parent = nullptr);
    ~CKLineWindow() override;

    VornQtUIComponentKLineTrend* GetKLineChart() const { return m_chart; }
    QWidget* GetButtonBar() const { return m_bar; }
    // The popup shown now, or null.
    CRightsPopupWnd* GetRightsPopup() const { return m_popup; }

    // Mode 0 and its text, without announcing it (another period or instrument).
    void ResetRights();
    // The menu the ex-rights button opens, placed under the button; the caller runs it.
    CRightsMenu* CreateRightsMenu();

    // The text of each ex-rights mode: 0 "不复权", 1 "前复权", 2 "后复权".
    static const std::map<int, QString>& RightsModeNames();

public slots:
    void sltShowRightsEvent(const QPoint& pos, long long date);

private:
    void ShowRightsMenu();
    void OnRightsChosen(const QString& text);
    void ApplyColorMode();

    QStackedLayout* m_stack = nullptr;
    VornQtUIComponentKLineTrend* m_chart = nullptr;
    QWidget* m_bar = nullptr;
    QPushButton* m_rightsButton = nullptr;
    QPointer<CRightsPopupWnd> m_popup;
};
