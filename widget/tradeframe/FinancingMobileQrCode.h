#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QLabel;

// Tells a cash-account customer to apply for margin financing in the mobile app: a QR
// code (its picture comes from the style sheet) above a line of text. No button row; the
// title bar's close ends it. Opened modally by the trade page's financing prompt and by
// the stock header's apply button.
class KESTWIDGET_EXPORT FinancingMobileQrCode : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit FinancingMobileQrCode(QWidget* parent = nullptr);

    QLabel* QrImage() const { return m_qrImage; }
    QLabel* TextLabel() const { return m_text; }

private:
    QLabel* m_qrImage;
    QLabel* m_text;
};
