#pragma once

#include "PopupWnd.h"
#include "UserMngReply.h"
#include "kestwidget_export.h"

#include <string>

class CFlaslLabel;
class CSelectPhoneCodeDialog;
class CSelectTradeWindow;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegExpValidator;
class QTimer;
class QVBoxLayout;

// The first window of the GUI: logs the user in with a mobile number and a password,
// remembers the account (and the password when asked; the user cache keeps it sealed),
// lets the user pick a trade account, makes it current, starts the services that need
// the user, then accepts. Closing it rejects it. One login request is on its way at a
// time; a request that gets no answer frees the button again after a time-out.
class KESTWIDGET_EXPORT CLoginDlg : public PopupWnd
{
    Q_OBJECT

public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    // How long a login may go unanswered (30 s unless set); for tests.
    void SetLoginTimeout(int milliseconds);

public Q_SLOTS:
    void OnLoginConfirm();
    void OnPasswordChange();
    void OnEmptyPassword();
    void OnSeePassword();
    void OnRegister();
    void OnFindPassword();
    void OnAccountChange();
    void OnClose();
    void OnPhoneSelect();
    void OnPhoneCodeDlgHide();
    void ZoneChange(QString code);
    // The answer of the login request; bears the name of the service's signal.
    void SigLogin(const int code, const std::string& message);
    void SltTradeSelected(EmBroker broker);
    bool CheckInputAvliable();

protected:
    void InitCtrl();
    void AdjustLayout();

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnLoginTimeout();
    void ShowMessage(const QString& text);
    void FillRemembered();

    QPushButton* m_loginBtn = nullptr;
    QPushButton* m_registerBtn = nullptr;
    QPushButton* m_findPasswordBtn = nullptr;
    QPushButton* m_emptyPasswordBtn = nullptr;
    QPushButton* m_seePasswordBtn = nullptr;
    QPushButton* m_phoneSelectBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QLineEdit* m_accountEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QCheckBox* m_rememberBox = nullptr;
    QLabel* m_adsense = nullptr;
    QLabel* m_rightPanel = nullptr;
    QLabel* m_mainLogo = nullptr;
    CFlaslLabel* m_loginMessage = nullptr;
    QLabel* m_line1 = nullptr;
    QLabel* m_line2 = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_formLayout = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QHBoxLayout* m_zoneLayout = nullptr;
    QHBoxLayout* m_passwordLayout = nullptr;
    QHBoxLayout* m_linkLayout = nullptr;
    QHBoxLayout* m_closeLayout = nullptr;
    QRegExpValidator* m_validator = nullptr;
    CSelectTradeWindow* m_selectTradeWnd = nullptr;
    CSelectPhoneCodeDialog* m_phoneCodeDlg = nullptr;
    QTimer* m_loginTimer = nullptr;
    bool m_loggedIn = false;
    bool m_requestPending = false;
};
