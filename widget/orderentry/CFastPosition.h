#pragma once

#include "PositionRow.h"
#include "kestwidget_export.h"

#include <string>

class QVBoxLayout;

// One row of the fast-trade panel's position list, on two lines: market and CFD badges,
// name over code, profit over ratio, market value over quantity, price over cost.
class KESTWIDGET_EXPORT CFastPosition : public PositionRow
{
    Q_OBJECT

public:
    // The sellable quantity is not shown.
    CFastPosition(const std::string& symbol, const std::string& market, const std::string& name,
                  const std::string& quantity, const std::string& availSellQuantity, const std::string& cost,
                  bool isCfd, QWidget* parent = nullptr);
    ~CFastPosition() override;

    // The names the fast-trade panel uses for what every row knows.
    int quantity() const { return Quantity(); }
    QString futureType() const { return FutureType(); }
    QString nameText() const;
    double priceValue() const { return Price(); }
    const instrument_key& instrumentKey() const { return Key(); }
    void setInitialMargin(const QString& margin);
    void setContractUnit(const QString& unit);
    using PositionRow::setContractUnit;
    using PositionRow::setInitialMargin;

private:
    QLabel* AddLabel(QVBoxLayout* column, const char* name, Qt::Alignment alignment, int width);
};
