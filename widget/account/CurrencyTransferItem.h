#pragma once

#include "kestwidget_export.h"

#include <QString>
#include <QWidget>

class QLabel;

// One row of the currency page's holdings: the currency, the amount held, and while an
// exchange is previewed the change ("-12.34 = ") and the balance after it.
class KESTWIDGET_EXPORT CurrencyTransferItem : public QWidget
{
    Q_OBJECT

public:
    explicit CurrencyTransferItem(QWidget* parent = nullptr);

    void setCcyType(const QString& text);
    void setHoldAmount(const QString& text);
    void setChangeAmount(const QString& text);
    void setAfterAmount(const QString& text);
    QString holdAmount() const;

private:
    QLabel* m_type;
    QLabel* m_amount;
    QLabel* m_change;
    QLabel* m_after;
};
