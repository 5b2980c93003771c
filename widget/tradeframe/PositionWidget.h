#pragma once

#include "PositionList.h"
#include "kestwidget_export.h"

#include <QVector>

class Position;
class QLabel;
class QPushButton;

// The position list of the trade page: a title, a one-line header and one-line rows
// (Position) over the shared list. Each column is as wide as it starts or as its widest
// text, so that no figure is cut; a list wider than its area scrolls sideways, and an area
// wider than the list shares its room among the columns.
class KESTWIDGET_EXPORT PositionWidget : public PositionList
{
    Q_OBJECT

public:
    explicit PositionWidget(QWidget* parent = nullptr);
    ~PositionWidget() override;

    // True exactly for the ST account: shows the stop-profit/stop-loss action and the
    // header "市值(保证金)"; false hides the action and shows "市值".
    void setStopPlVisible(bool isST);

    // The width of each column now.
    const QVector<int>& ColumnWidths() const { return m_widths; }
    // Never so narrow that a chosen row's actions would not fit: the window gives way first.
    QSize minimumSizeHint() const override;

protected:
    PositionRow* CreateRow(const portfolio_product& hold) override;
    void Rebuilt(int count) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildHeader();
    // Widens the columns for these rows' texts; `fromScratch` starts again from the
    // widths the columns start with (after a reply rebuilt every row).
    void FitColumns(const QList<Position*>& rows, bool fromScratch);
    int CaptionWidth(int column) const;
    QPushButton* Caption(int column) const;
    // Gives the columns their own widths plus their share of the room the area has beyond
    // them, to the header and every row.
    void ShowColumns();

    QLabel* m_title = nullptr;
    QWidget* m_header = nullptr;
    QVector<int> m_ownWidths; // what each column needs
    QVector<int> m_widths;    // what each shows
};
