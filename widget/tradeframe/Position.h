#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPushButton>
#include <QString>

class QLabel;

// One row of the trade page's position list: market and CFD badges, code, name, quantity,
// reference profit and ratio, market value (the margin of futures), latest price and cost.
// A checkable button, so that the list's exclusive group knows the chosen row.
class KESTWIDGET_EXPORT Position : public QPushButton
{
    Q_OBJECT

public:
    Position(const QString& symbol, const QString& market, const QString& name, const QString& quantity,
             const QString& avail, const QString& cost, bool isCfd, QWidget* parent = nullptr);
    ~Position() override;

    // The instrument as the trade back end names it (market, code as delivered).
    const instrument_key& Key() const { return m_key; }
    bool IsCfd() const { return m_isCfd; }
    int Quantity() const { return m_quantity; }
    int AssetType() const { return m_assetType; }
    float ContractUnit() const { return m_contractUnit; }
    QString FutureType() const { return m_futureType; }
    QString Name() const;
    // The latest price shown, 0 before the first quote.
    double Price() const;

    void setAssetType(int assetType) { m_assetType = assetType; }
    void setInitialMargin(double margin) { m_initialMargin = margin; }
    void setContractUnit(float unit) { m_contractUnit = unit; }
    void setFutureType(const QString& type) { m_futureType = type; }
    // "%L1", "%L1张" for futures, "(空)" after a short one; the signed quantity follows.
    void setQuantity(const QString& quantity);
    void setAvail(const QString& avail);
    void setCost(const QString& cost);
    // The market value with grouping; futures show |q| x initial margin instead.
    void setAmount(const QString& amount);
    // Price, market value, profit, ratio and their colour for a new latest price.
    void updatePrice(const QString& price);

signals:
    void signalUpdateAmount(double amount);
    void signalDoubleClick();

public slots:
    // Makes the row's instrument the trade instrument and hands its position to the order panel.
    void onDoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* AddLabel(const char* name, Qt::Alignment alignment, int width);

    int m_quantity = 0;
    int m_assetType = 3;
    double m_initialMargin = 0;
    bool m_isCfd = false;
    float m_contractUnit = 1.0f;
    QString m_futureType;
    QString m_name;
    instrument_key m_key;

    QLabel* m_icon = nullptr;
    QLabel* m_cfdIcon = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_num = nullptr;
    QLabel* m_avail = nullptr;
    QLabel* m_profit = nullptr;
    QLabel* m_ratio = nullptr;
    QLabel* m_amount = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_cost = nullptr;
};
