#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class MainIndicatorTab;
class SecondIndicatorTab;

// The indicator row below the K-line chart: the main-chart indicator on the left, the
// secondary-chart indicator beside it. Every choice is passed on and reported.
class KESTWIDGET_EXPORT CKlineIndicateTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit CKlineIndicateTabBar(QWidget* parent = nullptr);

    // Back to "MA" and "VOL", silently (a new instrument starts there).
    void ResetTabs();

    MainIndicatorTab* MainTabs() const { return m_mainTab; }
    SecondIndicatorTab* SecondTabs() const { return m_secondTab; }

signals:
    void SignalMainIndicateChange(int id);
    void SignalSecondndicateChange(int id);

public slots:
    void MainIndicateChange(int id);
    void SecondndicateChange(int id);

private:
    SecondIndicatorTab* m_secondTab;
    MainIndicatorTab* m_mainTab;
};
