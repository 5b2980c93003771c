#pragma once

#include "CBaseLayout.h"
#include "CTradeHandicapWindow.h"
#include "GlobalSignalTypes.h"
#include "LayoutTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CAccountWindow;
class CBaseTradeObserver;
class PositionWidget;
class QGridLayout;
class QVBoxLayout;
class TradeTodayOrder;

// The trade page: the handicap of the trade instrument above the account column on the
// left; beside them the order entry of the account kind (or, for the ST account, its
// stop-profit/stop-loss panel) next to the position list, and today's orders and deals
// below both. The order panel keeps its own size; the order and position areas are as high
// as it, the positions take the width left and today's orders the height left. The left
// column widens where an account figure needs it, and its order book shows as many of its
// levels as leave every account figure in sight. On creation the instrument shown on the
// quote side becomes the trade instrument.
//
// One per trade main window; the account kind is read once, when built.
class KESTWIDGET_EXPORT CTradeSubWindow : public QWidget, public CBaseLayout<ETradeSubLayout, 5>
{
    Q_OBJECT

public:
    explicit CTradeSubWindow(QWidget* parent = nullptr);
    ~CTradeSubWindow() override;

    int AccountKind() const { return m_kind; }
    CTradeHandicapWindow* HandicapWnd() const { return m_handicap; }
    CAccountWindow* AccountWnd() const { return m_accountWnd; }
    TradeTodayOrder* TodayOrder() const { return m_todayOrder; }
    PositionWidget* PositionWnd() const { return m_position; }
    QWidget* OrderPanel() const { return m_orderPanel; }
    QWidget* ProfitLossPanel() const { return m_profitLossPanel; }

public slots:
    void SltUpdateInstrumentType(EInstrumentType type);
    void SltResizeTradeOrder();
    void SltChangeTradeOrder(ETradeOrders type);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reLayout() override;
    // The left column as wide as the account column needs, never narrower than it starts.
    void FitLeftColumn(int accountWidth);
    // The book's levels that leave the account column its height, and the book's area as
    // high as the book.
    void FitBookToColumn();
    // The order panel at its own size (known once styled), the areas beside it as high.
    void FitOrderArea();
    void FitHandicapArea();

    QGridLayout* m_gridLayout;
    QVBoxLayout* m_leftLayout;
    TradeTodayOrder* m_todayOrder;
    CAccountWindow* m_accountWnd;
    QPointer<CTradeHandicapWindow> m_handicap;
    const int m_kind;
    QWidget* m_orderPanel = nullptr;
    QWidget* m_profitLossPanel = nullptr;
    // The stop-order observer this page made, when none existed yet; owned.
    std::shared_ptr<CBaseTradeObserver> m_stopObserver;
    PositionWidget* m_position = nullptr;
};
