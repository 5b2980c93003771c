#pragma once

#include "CBaseLayout.h"
#include "GlobalSignalTypes.h"
#include "LayoutTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

#include <memory>

class CBaseTradeObserver;
class CFastAccountInfo;
class CFastPositionWidget;
class CFastTradeTabBar;
class FastTodayEntrustWidget;
class QGraphicsOpacityEffect;
class QGridLayout;
class QPropertyAnimation;
class TradeOrderHost;

// The compact trading panel of the stock page: the order entry of the account kind (for
// the ST account also its stop-profit/stop-loss panel) on the left; on the right a tab bar
// over the account summary, the positions and today's orders, whose captions carry the
// lists' counts. The window is as high as the order panel shown and blinks once when the
// customer is sent to it.
//
// It trades the instrument the stock page shows, in a host of its own (TradeOrderHost): what
// the trade window trades never reaches its form, and it never rewrites the trade window's.
// Its search box and its position list may choose another instrument; the page's comes back
// whenever the page shows another one and whenever the window shows again.
//
// The account kind is read once, when built; the registry objects of a kind without them
// stay null and their area keeps its content.
class KESTWIDGET_EXPORT CFastTradeWnd : public QWidget, public CBaseLayout<EFastTradeLayout, 3>
{
    Q_OBJECT

public:
    // Below the stock page's information tabs: the title row above the window.
    static constexpr int kTitleHeight = 24;
    static constexpr int kBlinkMs = 500;

    explicit CFastTradeWnd(QWidget* parent = nullptr);
    ~CFastTradeWnd() override;

    int AccountKind() const { return m_kind; }
    CFastTradeTabBar* TabBar() const { return m_tabBar; }
    CBaseTradeObserver* Observer() const { return m_observer.get(); }
    QWidget* OrderPanel() const { return m_orderPanel; }
    QWidget* ProfitLossPanel() const { return m_profitLossPanel; }
    CFastAccountInfo* AccountInfo() const { return m_accountInfo; }
    FastTodayEntrustWidget* TodayEntrust() const { return m_todayEntrust; }
    CFastPositionWidget* Positions() const { return m_positions; }
    QPropertyAnimation* BlinkAnimation() const { return m_animation; }
    TradeOrderHost* Host() const { return m_host; }

public slots:
    void SltResizeTradeOrder();
    void SltChangeTradeOrder(ETradeOrders type);
    void SltSwitchTab(int id);

protected:
    // The panel's style is known only now: the window takes its height once shown.
    void showEvent(QShowEvent* event) override;

private:
    void reLayout() override;
    void initAnimation();
    void onChangeInstrument(const instrument_key& key);
    void onListTotal(EFastTradeSwitchTab tab, int count);
    void onFastTradeOrderAdd();
    void onReqTradeInfo();
    // Sizes the areas and the window to the order panel shown; false without one.
    bool FitToOrderPanel();

    QGridLayout* m_gridLayout;
    const int m_kind;
    TradeOrderHost* m_host;
    CFastTradeTabBar* m_tabBar;
    std::shared_ptr<CBaseTradeObserver> m_observer; // the window's own stop-order record
    QWidget* m_orderPanel = nullptr;
    QWidget* m_profitLossPanel = nullptr;
    CFastAccountInfo* m_accountInfo;
    FastTodayEntrustWidget* m_todayEntrust;
    CFastPositionWidget* m_positions;
    QPropertyAnimation* m_animation;
    QGraphicsOpacityEffect* m_opacity;
};
