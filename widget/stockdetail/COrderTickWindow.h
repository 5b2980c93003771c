#pragma once

#include "CMainWindow.h"
#include "kestwidget_export.h"

#include <QWidget>

class COrderWindow;
class CScrollArea;
class CTickWindow;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The handicap's "盘口" content: the order book and the tick list under their titles. Where
// the book is deep the two stand side by side and scroll together; where it has one level
// the ticks take the whole width below it. The tick title leads to the tick-detail page.
class KESTWIDGET_EXPORT COrderTickWindow : public QWidget
{
    Q_OBJECT

public:
    explicit COrderTickWindow(QWidget* parent = nullptr);
    ~COrderTickWindow() override;

    void SetInstrumentType(int type);
    void ArrangePanels();
    // Keeps the titles over their columns and the newest ticks in view; two tables get as
    // many rows each as the area shows, so that they read on from one to the other.
    void FitTickArea();

    COrderWindow* OrderWindow() const { return m_orderWindow; }
    CTickWindow* TickWindow() const { return m_tickWindow; }

signals:
    void SigShowTickDetail(EMainCenterLayout layout);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Beside the book, the ticks get the width their three columns ask for (a busy stock's
    // volumes in 万), the book what it asks, and each half of what is left.
    void FitSplit();
    void ScheduleSplit();

    QVBoxLayout* m_outer = nullptr;
    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_tickTitleBox = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_tickTitle = nullptr;
    QPushButton* m_tickTitleButton = nullptr;
    CScrollArea* m_scrollArea = nullptr;
    COrderWindow* m_orderWindow = nullptr;
    CTickWindow* m_tickWindow = nullptr;
    int m_type = 1;
    bool m_splitScheduled = false;
};
