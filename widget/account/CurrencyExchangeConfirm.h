#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QLabel;

// "货币兑换确认": the amounts bought and sold and the reference rate of an exchange, with a
// warning when more is sold than the account holds. "确认兑换" emits signalConfirm and
// hides the popup; "取消" closes it.
class KESTWIDGET_EXPORT CurrencyExchangeConfirm : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CurrencyExchangeConfirm(QWidget* parent = nullptr);

    void setBuyText(const QString& text);
    void setSellText(const QString& text);
    void setRateText(const QString& text);
    // An empty held amount empties the warning; otherwise it names what is held.
    void setTipText(const QString& holdAmount, const QString& currency);

signals:
    void signalConfirm();

public slots:
    void SltSureBtnClicked() override;

private:
    QLabel* m_buy;
    QLabel* m_sell;
    QLabel* m_rate;
    QLabel* m_warning;
};
