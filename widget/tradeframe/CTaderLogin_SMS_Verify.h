/*
 * Declares the dialog that takes a four-digit code with one edit per digit, built on the shared
 * second-factor dialog base. Four numbered change slots match the four edits, and the outcome
 * leaves through a success signal or through an error signal that carries the message text.
 */
#pragma once

#include "CTradeSecondFactorDlg.h"
#include "kestwidget_export.h"

#include <QString>

#include <array>
#include <string>

class QLineEdit;

// The SMS code of the global account's second factor: four one-digit edits. Without a
// message the customer can switch to the identity-number dialog.
class KESTWIDGET_EXPORT CTaderLogin_SMS_Verify : public CTradeSecondFactorDlg
{
    Q_OBJECT

public:
    explicit CTaderLogin_SMS_Verify(QWidget* parent = nullptr);
    ~CTaderLogin_SMS_Verify() override;

signals:
    void sigLoginSuccess();
    void sigLoginPassWordError(QString errmsg);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void slotokBtn();
    void OnLoginRsp(int nErrorCode, std::string szErrorMsg);
    void slotUnrcvSMSBtn();
    void slotLineEditChange1();
    void slotLineEditChange2();
    void slotLineEditChange3();
    void slotLineEditChange4();
    void slotSuccess();
    void slotPasswordError(QString errmsg);

private:
    void InitMLayout();
    void InitData();
    void CheckInputAvliable();
    void DigitEdited(int index);
    void ClearDigits();

    QLabel* m_tool = nullptr;
    QLabel* m_msg = nullptr;
    QPushButton* m_link = nullptr;
    // The empty braces start all four pointers as null until the edits are created.
    std::array<QLineEdit*, 4> m_digits{};
};
