#pragma once

#include "CTradeSecondFactorDlg.h"
#include "kestwidget_export.h"

#include <QString>

#include <string>

class QLineEdit;

// The fallback second factor of the global account: the number of the identity card or
// passport the account was opened with. The back end alone judges its form.
class KESTWIDGET_EXPORT CTaderLogin_Assist_Verify : public CTradeSecondFactorDlg
{
    Q_OBJECT

public:
    explicit CTaderLogin_Assist_Verify(QWidget* parent = nullptr);
    ~CTaderLogin_Assist_Verify() override;

signals:
    void sigLoginSuccess();
    void sigLoginIDError(QString errmsg);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void slotokBtn();
    void OnLoginRsp(int nErrorCode, std::string szErrorMsg);
    void slotLineEditChange();
    void slotSuccess();
    void slotIDError(QString errmsg);

private:
    void InitMLayout();
    void CheckInputAvliable();

    QLineEdit* m_id = nullptr;
};
