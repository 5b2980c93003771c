#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class VornQtUIComponentMinuteTrend;

// The stock page's intraday minute chart under a thin bar whose two buttons add or remove
// earlier trading days of the multi-day view. It asks for no data itself: the chart's wish
// for earlier days goes to the minute feeder the host hands the chart to.
class KESTWIDGET_EXPORT CMinuteWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CMinuteWindow(QWidget* parent = nullptr);
    ~CMinuteWindow() override;

    VornQtUIComponentMinuteTrend* GetMinuteChart() const { return m_chart; }

private:
    void ApplyColorMode();

    QStackedLayout* m_stack = nullptr;
    VornQtUIComponentMinuteTrend* m_chart = nullptr;
    QWidget* m_bar = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_sub = nullptr;
    QLabel* m_caption = nullptr;
};
