#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CBaseTextEdit;
class QHBoxLayout;

// Tells the customer that the current account cannot trade the chosen instrument and
// offers the customer service ("联系客服"), which the main window shows.
class KESTWIDGET_EXPORT TradeWarningWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit TradeWarningWnd(QWidget* parent = nullptr);

public slots:
    void SltSureBtnClicked() override;

private:
    CBaseTextEdit* m_message;
    QHBoxLayout* m_layout;
};
