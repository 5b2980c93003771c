#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TodayDealView;
class TodayEntrustView;

// The trade page's bottom panel: today's orders and today's deals behind two tabs that
// carry the row count of the last list each received. A refresh of the trade page asks
// again for the list shown only; switching tabs asks for the list it brings up.
class KESTWIDGET_EXPORT TradeTodayOrder : public QWidget
{
    Q_OBJECT

public:
    explicit TradeTodayOrder(QWidget* parent = nullptr);

    TodayEntrustView* EntrustView() const { return m_entrustView; }
    TodayDealView* DealView() const { return m_dealView; }
    QPushButton* EntrustButton() const { return m_entrustButton; }
    QPushButton* DealButton() const { return m_dealButton; }
    QStackedWidget* Stack() const { return m_stack; }

public slots:
    void slotUpdateView();
    void slotShowDealView();
    void slotShowEntrustView();

private:
    // A click on a tab: the view, and a fresh copy of its list when it was not shown.
    void ShowTab(QWidget* view);

    QWidget* m_topWidget;
    QHBoxLayout* m_topLayout;
    QStackedWidget* m_stack;
    TodayEntrustView* m_entrustView;
    TodayDealView* m_dealView;
    QPushButton* m_entrustButton;
    QPushButton* m_dealButton;
    QVBoxLayout* m_layout;
};
