#pragma once

#include "CUIInterface.h"
#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QWidget>

class CBaseTradeObserver;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SendTradeSTReq;
class StopProfitLossWarningWnd;
struct SStopProfitLoss;

// The stop-profit/stop-loss panel of the Saxo account: one take-profit limit order and one
// stop-loss order with its trigger against the open position, each cancelling the other.
// The panel keeps no order data: it shows the record of the stop-order observer (the
// type-0 trade observer present when it was built) and writes only through that observer's
// setters, which refresh every panel on the record. Without an observer it stays disabled
// and sends nothing.
//
// Prices are checked against the latest price and each other as they change; the submit
// checks lots and ticks (warnings may be overridden), then runs the confirmation, and only
// the panel whose confirmation was accepted sends the order. GUI thread only.
class KESTWIDGET_EXPORT TradeProfitLossWgt : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit TradeProfitLossWgt(QWidget* parent = nullptr);
    ~TradeProfitLossWgt() override;

    // Repaints from the record.
    void UpdateUI() override;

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

    SStopProfitLoss* record() const;
    void buildWidgets();
    void layoutWidgets();
    void connectWidgets();

    void resetForStopOrder(ETradeOrders orders);
    void addConditionOffset();
    void stepPrice(EField field, int direction);
    void stepQuantity(int direction);
    void chooseFraction(int choice);
    // The check of one price against the latest price and the other two; a failed one shows
    // the field's warning with its reason.
    void checkPrice(EField field);
    void checkProfitEntrustPrice() { checkPrice(Field_Profit); }
    void checkLossEntrustPrice() { checkPrice(Field_LossEntrust); }
    void checkLossTriggerPrice() { checkPrice(Field_LossTrigger); }
    void fillLossTrigger();
    void showWarning(EField field, bool failed, const QString& reason);
    void updateConfirmState();
    void updateColorMode();
    void checkTickAndConfirm();
    void runConfirmation();
    void revertToDayOrder();
    // The price in the edit, cut (never rounded up) to the price decimals.
    QString cutPrice(double price) const;
    double editValue(EField field) const;
    QString formatPrice(double price) const;

    QPointer<CBaseTradeObserver> m_observer;
    SendTradeSTReq* m_sender;
    int m_priceDecimals = 3;
    int m_quantityChoice = 0;
    bool m_triggerFilled = false;
    bool m_noRemind = false;
    bool m_choosingFraction = false;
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
