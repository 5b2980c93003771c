#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The trade page's prompt for cash accounts to open margin financing; its button opens the
// QR-code popup that sends the customer to the mobile app.
class KESTWIDGET_EXPORT TradeFinancing : public QWidget
{
    Q_OBJECT

public:
    explicit TradeFinancing(QWidget* parent = nullptr);

    QLabel* MainText() const { return m_mainText; }
    QPushButton* OpenButton() const { return m_openButton; }

public slots:
    // Runs the QR-code popup modally.
    void onOpenFinancing();

private:
    QLabel* m_mainText;
    QPushButton* m_openButton;
};
