#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class CDynaShowInfo;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The header of the trade page's handicap: the trade instrument's last price with its
// rise/fall arrow, the change and the change in percent, each in the colour of its role.
class KESTWIDGET_EXPORT CTradeBaseInfo : public QWidget
{
    Q_OBJECT

public:
    explicit CTradeBaseInfo(QWidget* parent = nullptr);
    ~CTradeBaseInfo() override;

    // Repaints from a snapshot record, read while its signal is delivered; null changes
    // nothing.
    void UpdateDyna(const CDynaShowInfo* info);
    // Back to "--" everywhere, as before the first snapshot.
    void Clear();

private:
    void SetColouredText(QLabel* label, const QString& text, int colorType);

    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_2;
    QLabel* lastPriceLbe;
    QPushButton* lastPriceBtn;
    QHBoxLayout* horizontalLayout;
    QLabel* changeAmountLbe;
    QLabel* changePercentLbe;
};
