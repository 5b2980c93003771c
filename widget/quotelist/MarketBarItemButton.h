#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QPushButton>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QTimer;

// The price area of a side-bar row. A price move paints a horizontal gradient from
// transparent to the rise or fall colour behind it; the colour is a property read at paint
// time, so a flash costs a repaint and no style-sheet pass.
class KESTWIDGET_EXPORT MarketBarPriceArea : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor flashColor READ flashColor WRITE setFlashColor)

public:
    explicit MarketBarPriceArea(QWidget* parent = nullptr);

    // Invalid while no flash is shown.
    QColor flashColor() const { return m_flashColor; }
    void setFlashColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_flashColor;
};

// One instrument of a side-bar list: name, code with an optional delay mark, last price
// and change, and for US instruments the pre-market or after-hours price with its phase
// mark. The price area flashes for a second whenever the price moves.
class KESTWIDGET_EXPORT MarketBarItemButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kFlashMs = 1000;
    // Alpha of the flash colour at the right edge of the price area.
    static constexpr int kFlashAlpha = 100;
    // Least room between the end of the name and the price beside it.
    static constexpr int kNameGap = 6;

    MarketBarItemButton(const instrument_key& key, Market::EMarketType type, QWidget* parent = nullptr);
    ~MarketBarItemButton() override;

    const instrument_key& key() const { return m_key; }
    Market::EMarketType marketType() const { return m_type; }
    bool isDelay() const { return m_delay; }
    // The colour of the last price shown.
    QColor currentColor() const { return m_color; }

    // Elided at the right to the name label's width, again whenever that changes.
    void setName(const QString& name);
    void setCode(const QString& code);
    void setDelay(bool delay);
    // A new price text flashes the rise or fall colour when its value moved.
    void setPrice(const QString& price, const QColor& color);
    // Shows percent, three spaces and change; the colour is that of the price.
    void setChange(const QString& change, const QString& percent, const QColor& color);
    // The trading phase the row last heard of (EBidding); a change re-reads the phase labels.
    void setDishState(int phase);
    // Shows the phase labels for the global trading phase: hidden outside phases 0 and 1.
    void updateDishState();
    void setDishPrice(const QString& price, const QColor& color);
    void setDishChange(const QString& change, const QString& percent, const QColor& color);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Ends a flash: the price area keeps only the current text colour.
    void restoreStyle();

private:
    void BuildForm();
    void ElideName();
    void ApplyTextColor(const QColor& color);
    void ShowPhaseLabels(bool show);

    instrument_key m_key;
    Market::EMarketType m_type;
    QBoxLayout* m_bottomLeft = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_delayMark = nullptr;
    QLabel* m_code = nullptr;
    MarketBarPriceArea* m_priceArea = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_change = nullptr;
    QLabel* m_dishPrice = nullptr;
    QLabel* m_dishChange = nullptr;
    QLabel* m_dishState = nullptr;
    QTimer* m_flashTimer = nullptr;
    QColor m_color;
    QString m_fullName;
    bool m_delay = false;
    int m_phase = BIDDING_NONE;
    // Non-US rows never show the phase line.
    bool m_phaseLineHidden = false;
};
