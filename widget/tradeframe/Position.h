#pragma once

#include "PositionRow.h"
#include "kestwidget_export.h"

class QLabel;

// One row of the trade page's position list, on one line: market and CFD badges, code,
// name, quantity, reference profit and ratio, market value (the margin of futures), latest
// price and cost.
class KESTWIDGET_EXPORT Position : public PositionRow
{
    Q_OBJECT

public:
    Position(const QString& symbol, const QString& market, const QString& name, const QString& quantity,
             const QString& avail, const QString& cost, bool isCfd, QWidget* parent = nullptr);
    ~Position() override;

    void setAvail(const QString& avail) override;

private:
    QLabel* AddLabel(const char* name, Qt::Alignment alignment, int width);

    QLabel* m_avail = nullptr;
};
