#pragma once

#include "CUIInterface.h"
#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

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
// The panel keeps no order data: it shows the record of the current stop-order observer
// (the type-0 trade observer, the one every panel and the position lists share) and writes
// only through that observer's setters, which refresh every panel on the record. Without an
// observer it stays disabled and sends nothing.
//
// Prices are checked against the latest price and each other as they change, when the
// latest price moves and after a reset; the submit refuses prices on the wrong side of the
// latest price, checks lots and ticks (warnings may be overridden), then runs the
// confirmation of exactly the record it sends, and only the panel whose confirmation was
// accepted sends the order. GUI thread only.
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

    CBaseTradeObserver* observer() const;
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
    // The three price checks again, once the latest price moved since they last ran.
    void recheckIfPriceMoved();
    void recheckPrices();
    // The reasons of the warnings shown, one a line.
    QStringList shownReasons() const;
    void fillLossTrigger();
    void showWarning(EField field, bool failed, const QString& reason);
    void updateConfirmState();
    void updateColorMode();
    void checkTickAndConfirm();
    void runConfirmation();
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
