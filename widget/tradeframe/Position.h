#pragma once

#include "PositionRow.h"
#include "kestwidget_export.h"

#include <array>

class QLabel;

// One row of the trade page's position list, on one line: market and CFD badges, code,
// name, quantity, reference profit and ratio, market value (the margin of futures), latest
// price and cost.
class KESTWIDGET_EXPORT Position : public PositionRow
{
    Q_OBJECT

public:
    // A column of the list: the header's button and caption over the row's label, and the
    // width it starts with. The code column's label shares it with the two badges.
    struct Column
    {
        const char* header;
        const char* caption;
        const char* label;
        int width;
    };
    static constexpr int kCodeColumn = 0;
    static constexpr int kNameColumn = 1;
    static const std::array<Column, 9>& Columns();

    Position(const QString& symbol, const QString& market, const QString& name, const QString& quantity,
             const QString& avail, const QString& cost, bool isCfd, QWidget* parent = nullptr);
    ~Position() override;

    void setAvail(const QString& avail) override;

    // The width the column needs for this row's text to show whole. The name is not
    // measured: it is elided, with the whole name as its tooltip.
    int NeededWidth(int column) const;
    void SetColumnWidth(int column, int width);

private:
    QLabel* AddLabel(const char* name, Qt::Alignment alignment, int width);
    QLabel* LabelOf(int column) const;

    QLabel* m_avail = nullptr;
};
