#pragma once

#include "CBaseDetailWnd.h"
#include "kestwidget_export.h"
#include "ui_CBaseDetailWnd.h"

class QPushButton;

// The trade page's figures of the standard and global accounts, in Hong Kong or US
// dollars ("switchBtn" beside the available cash toggles). The collateral and arrears rows
// show only for a margin account; each refresh says whether the account is a cash account,
// which is when the trade page offers margin financing.
class KESTWIDGET_EXPORT CAccountDetailWnd : public CBaseDetailWnd
{
    Q_OBJECT

public:
    explicit CAccountDetailWnd(QWidget* parent = nullptr);
    ~CAccountDetailWnd() override;

    void UpdateUI() override;

    // "HK" or "US".
    const QString& Currency() const { return m_currency; }

signals:
    // True for a cash account (collateral and arrears hidden), false for a margin account.
    void SigShowFinancing(bool show);

private:
    void SltSwitchCurrency();
    void ShowMarginRows(bool show);

    Ui::CBaseDetailWnd m_ui;
    QString m_currency = QStringLiteral("HK");
    QPushButton* m_switchBtn;
};
