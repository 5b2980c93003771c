#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CInformationWidget;
class CTimeKLineWindow;
class MarketSideBar;
class QHBoxLayout;
class QVBoxLayout;

// The page of one instrument in the main window's centre: the market side bar on the
// left, the chart area over the information tabs on the right. The page holds no
// instrument of its own; its children follow the shown instrument.
class KESTWIDGET_EXPORT CStockDetailWindow : public QWidget,
                                             public CBaseLayout<StockDetailWindow::EStockDetailLayoutType, 3>
{
    Q_OBJECT

public:
    static constexpr int kSideBarWidth = 234;

    explicit CStockDetailWindow(QWidget* parent = nullptr);
    ~CStockDetailWindow() override;

    // Shows or hides the side bar's area; the chart and the information tabs take the width.
    void HideOrShowNav(bool show);

    MarketSideBar* SideBar() const { return m_sideBar; }
    CTimeKLineWindow* ChartArea() const { return m_chartArea; }
    CInformationWidget* Information() const { return m_information; }
    // The area containers; the main window shows and hides the information area itself.
    using CBaseLayout::getWidget;

private:
    void reLayout() override;

    QHBoxLayout* m_outer = nullptr;
    QVBoxLayout* m_inner = nullptr;
    CTimeKLineWindow* m_chartArea = nullptr;
    CInformationWidget* m_information = nullptr;
    MarketSideBar* m_sideBar = nullptr;
};
