#pragma once

#include "kestwidget_export.h"

#include <QString>
#include <QWidget>

class CDynaShowInfo;
class CStaticShowInfo;
class QLabel;
class QPushButton;

// The live header of the price-alert dialog: the instrument's name and id, its last
// price with a trend arrow, the change and the change percent, in the colours of the
// current colour mode.
class KESTWIDGET_EXPORT CWarningBaseInfo : public QWidget
{
    Q_OBJECT

public:
    explicit CWarningBaseInfo(QWidget* parent = nullptr);
    ~CWarningBaseInfo() override;

    // Quote records of the dialog's request object, read while their signal is delivered.
    void UpdateStatic(const CStaticShowInfo* info);
    void UpdateDyna(const CDynaShowInfo* info);
    // Writes the held texts and colours into the labels.
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item
    {
        QString text = QStringLiteral("--");
        int colorType = 0; // a ColorType of the configuration
    };

    QString m_name = QStringLiteral("--");
    QString m_id = QStringLiteral("--");
    Item m_lastPrice;
    Item m_change;
    Item m_changePercent;

    QLabel* m_nameLbe;
    QLabel* m_idLbe;
    QLabel* m_priceLbe;
    QPushButton* m_priceBtn;
    QLabel* m_chgAmountLbe;
    QLabel* m_chgPercentLbe;
};
