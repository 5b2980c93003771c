#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CTickTableView;
class QGridLayout;

// The tick list under the order book: one table, or two where the ticks get the panel's
// whole width (types 1, 5 and 7), read as one column continuing into the second. The two
// stand side by side while every row fits in half the width; once a row does not (a price
// and a volume in 万 beside a time), the second stands under the first, without its own
// header, until the list starts afresh.
class KESTWIDGET_EXPORT CTickWindow : public QWidget, public CBaseLayout<ETickLayout, 2>
{
    Q_OBJECT

public:
    explicit CTickWindow(QWidget* parent = nullptr);
    ~CTickWindow() override;

    void SetInstrumentType(int type);
    // Gives each shown table room for `rows` ticks, keeping the newest ticks it holds
    // (continued across both tables where there are two); `rows` below 1 counts 1.
    void SetRowsPerTable(int rows);
    // The height of the tables' frame and header, where their first row starts, and the
    // height of a row.
    int ChromeHeight() const;
    int RowsTop() const;
    int RowHeight() const;
    // The height the tables take with their rows, as soon as their rows are set.
    int TablesHeight() const;
    CTickTableView* FirstTable() const { return m_first; }
    CTickTableView* SecondTable() const { return m_second; }

    static bool HasTwoTables(int type) { return type == 1 || type == 5 || type == 7; }
    // Whether the second table stands under the first.
    bool IsStacked() const { return m_stacked; }

signals:
    // The tables changed their places, and so the height they take.
    void SigArranged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reLayout() override;
    // Stacks the two tables when a row they hold is wider than half the window, and puts
    // them side by side again only after both were emptied.
    void FitArrangement();
    void ScheduleArrangement();

    QGridLayout* m_grid = nullptr;
    int m_type = 1;
    CTickTableView* m_first = nullptr;
    CTickTableView* m_second = nullptr;
    bool m_stacked = false;
    // Both tables were emptied since the arrangement was last fitted.
    bool m_fresh = false;
    bool m_arrangementScheduled = false;
};
