#pragma once

#include "CUIInterface.h"
#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CBaseTradeObserver;
class CStopPlOrderAddWnd;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SendTradeSTReq;
class StopProfitLossWarningWnd;
class TradeOrderHost;
struct SStopProfitLoss;

// The stop-profit/stop-loss panel of the Saxo account: one take-profit limit order and one
// stop-loss order with its trigger against the open position, each cancelling the other.
// The panel keeps no order data: it shows the record of the current stop-order observer
// (the type-0 trade observer, the one every panel and the position lists share) and writes
// only through that observer's setters, which refresh every panel on the record. Without an
// observer it stays disabled and sends nothing.
//
// Prices are checked against the latest price and each other as they change, when the
// latest price moves and after a reset. Every step towards the send (the submit, "仍然提交"
// of a lot or tick warning, the accepted confirmation) refuses, with the reason, prices on
// the wrong side of the latest price of that moment and a position that has orders waiting
// or a stop pair (which includes a pair this panel sent until the observer has asked the
// back end again). Lots and ticks only warn. The confirmation shows exactly the record that
// is sent; it is a popup of the panel, so it goes with the panel's window, and only the
// panel whose confirmation was accepted sends the order. GUI thread only.
class KESTWIDGET_EXPORT TradeProfitLossWgt : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit TradeProfitLossWgt(QWidget* parent = nullptr);
    ~TradeProfitLossWgt() override;

    // Repaints from the record.
    void UpdateUI() override;
    // The panel resets when its window's host shows it and re-checks when the host's price
    // moves; built, it follows the trade window's host (TradeOrderHost::Shared).
    void FollowHost(TradeOrderHost* host);

private slots:
    void slotClickSaleBtn();
    void slotProfitEntrustFinishEdit();
    void slotLossEntrustFinishEdit();
    void slotLossTriggerFinishEdit();
    void slotNumEdit();
    void slotHandCheckWnd();
    void slotPriceCheckWnd();
    void slotEffectiveExplain();
    void slotDayEffectiveRB();
    void slotCancellationRB();

private:
    enum EField { Field_Profit = 0, Field_LossEntrust = 1, Field_LossTrigger = 2, Field_Quantity = 3, Field_Count };
    struct FieldWidgets
    {
        QWidget* box = nullptr;
        QPushButton* down = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* up = nullptr;
        QPushButton* warning = nullptr;
    };

    CBaseTradeObserver* observer() const;
    SStopProfitLoss* record() const;
    void buildWidgets();
    void layoutWidgets();
    void connectWidgets();

    void resetForStopOrder(ETradeOrders orders);
    void addConditionOffset();
    // The down and up step of a price field.
    QPair<double, double> stepsOf(EField field) const;
    void stepPrice(EField field, int direction);
    void stepQuantity(int direction);
    void chooseFraction(int choice);
    // The check of one price against the latest price and the other two; a failed one shows
    // the field's warning with its reason.
    void checkPrice(EField field);
    void checkProfitEntrustPrice() { checkPrice(Field_Profit); }
    void checkLossEntrustPrice() { checkPrice(Field_LossEntrust); }
    void checkLossTriggerPrice() { checkPrice(Field_LossTrigger); }
    // The three price checks again, once the latest price moved since they last ran.
    void recheckIfPriceMoved();
    void recheckPrices();
    void fillLossTrigger();
    void showWarning(EField field, bool failed, const QString& reason);
    void updateConfirmState();
    void updateColorMode();
    void checkTickAndConfirm();
    void runConfirmation();
    void sendConfirmed(const SStopProfitLoss& shown);
    // Why the order must not go now, or nothing; the record's prices are judged against the
    // observer's latest price of now.
    QString refusalToSend(const SStopProfitLoss& order) const;
    // Refuses with the failure notice when refusalToSend says so.
    bool refusedToSend(const SStopProfitLoss& order) const;
    void revertToDayOrder();
    // The typed price, cut (never rounded) to the price decimals.
    QString cutPrice(const QString& typed) const;
    double editValue(EField field) const;
    QString formatPrice(double price) const;

    SendTradeSTReq* m_sender;
    double m_checkedLastPrice = 0; // the latest price the price checks last ran with
    int m_priceDecimals = 3;
    int m_quantityChoice = 0;
    bool m_triggerFilled = false;
    bool m_noRemind = false;
    bool m_choosingFraction = false;
    // A pair this panel sent (its position, kind and "exchange/code"), until the observer's
    // next answer on that position's waiting orders.
    struct SentPair
    {
        instrument_key key;
        int kind = 0;
        QString instrument;
    };
    std::optional<SentPair> m_sentPair;
    QPointer<CStopPlOrderAddWnd> m_confirmation;
    QPointer<TradeOrderHost> m_host;
    StopProfitLossWarningWnd* m_lotWarning;
    StopProfitLossWarningWnd* m_priceWarning;

    QGridLayout* m_grid = nullptr;
    QLabel* m_typeValue = nullptr;
    QLabel* m_codeValue = nullptr;
    QLabel* m_nameValue = nullptr;
    FieldWidgets m_fields[Field_Count];
    QButtonGroup* m_fractionGroup = nullptr;
    QPushButton* m_quarterBtn = nullptr;
    QPushButton* m_thirdBtn = nullptr;
    QPushButton* m_halfBtn = nullptr;
    QPushButton* m_allBtn = nullptr;
    QRadioButton* m_dayRadio = nullptr;
    QRadioButton* m_gtcRadio = nullptr;
    QPushButton* m_helpBtn = nullptr;
    QLabel* m_tipsLabel = nullptr;
    QPushButton* m_confirmBtn = nullptr;
};
