#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

class QLabel;
class TradeOrderHost;

// What every position list's row knows and computes, whatever its form: the instrument
// (market, code as the trade back end writes it), the signed quantity, the asset type,
// the futures figures, and the texts of quantity, cost, price, market value, profit and
// ratio for a new latest price. A checkable button, so that a list's exclusive group knows
// the chosen row. Subclasses build the labels and hand them over with SetLabels.
class KESTWIDGET_EXPORT PositionRow : public QPushButton
{
    Q_OBJECT

public:
    ~PositionRow() override;

    // The instrument as the trade back end names it (market, code as delivered).
    const instrument_key& Key() const { return m_key; }
    bool IsCfd() const { return m_isCfd; }
    int Quantity() const { return m_quantity; }
    int AssetType() const { return m_assetType; }
    float ContractUnit() const { return m_contractUnit; }
    QString FutureType() const { return m_futureType; }
    QString Name() const { return m_name; }
    // The latest price shown, 0 before the first quote.
    double Price() const;

    void setAssetType(int assetType) { m_assetType = assetType; }
    void setInitialMargin(double margin) { m_initialMargin = margin; }
    void setContractUnit(float unit) { m_contractUnit = unit; }
    void setFutureType(const QString& type) { m_futureType = type; }
    // "%L1", "%L1张" for futures, "(空)" after a short one; the signed quantity follows.
    void setQuantity(const QString& quantity);
    // The sellable quantity, where the row shows one.
    virtual void setAvail(const QString& avail);
    void setCost(const QString& cost);
    // The market value with grouping; futures show |q| x initial margin instead.
    void setAmount(const QString& amount);
    // Price, market value, profit, ratio and their colour for a new latest price.
    void updatePrice(const QString& price);
    // The host of the row's window, whose order panel a double-click fills; the trade
    // window's until set.
    void SetHost(TradeOrderHost* host);

signals:
    void signalUpdateAmount(double amount);
    void signalDoubleClick();

public slots:
    // Makes the row's instrument the instrument of its window's order panel and hands it the
    // position to close.
    void onDoubleClick();

protected:
    struct Labels
    {
        QLabel* icon = nullptr;
        QLabel* cfdIcon = nullptr;
        QLabel* code = nullptr;
        QLabel* name = nullptr;
        QLabel* num = nullptr;
        QLabel* profit = nullptr;
        QLabel* ratio = nullptr;
        QLabel* amount = nullptr;
        QLabel* price = nullptr;
        QLabel* cost = nullptr;
    };

    PositionRow(const QString& symbol, const QString& market, const QString& name, bool isCfd, QWidget* parent);
    // Takes the form's labels (all set) and fills badges, code, name, quantity and cost.
    void SetLabels(const Labels& labels, const QString& quantity, const QString& cost);

    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_quantity = 0;
    int m_assetType = 3;
    double m_initialMargin = 0;
    bool m_isCfd = false;
    float m_contractUnit = 1.0f;
    QString m_futureType;
    QString m_name;
    instrument_key m_key;
    Labels m_labels;
    QPointer<TradeOrderHost> m_host;
};
