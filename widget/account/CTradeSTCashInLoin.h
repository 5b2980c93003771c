#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
// The form "TradeSTCashInLoin": two framed steps, setting the Saxo password (with the
// account ID and its copy button, and the account-opening e-mail), then logging in.
struct TradeSTCashInLoin
{
    QFrame* frameLogin = nullptr;
    QFrame* frameSet = nullptr;
    QLabel* labelcontent5 = nullptr; // the account ID
    QLabel* labelcontent6 = nullptr; // the account-opening e-mail
    QPushButton* copyBtn = nullptr;
    QPushButton* setBtn = nullptr;
    QPushButton* loginBtn = nullptr;

    void setupUi(QWidget* form);
};
} // namespace Ui

// Guides a customer through the two steps before the first login to a Saxo-backed
// account: setting the password on the Saxo side (its page opens in the system browser),
// then logging in. Modal.
class KESTWIDGET_EXPORT CTradeSTCashInLoin : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CTradeSTCashInLoin(QWidget* parent = nullptr);
    ~CTradeSTCashInLoin() override;

    // An empty text leaves what the label shows.
    void setUserID(const QString& id);
    void setEmail(const QString& email);

signals:
    // The customer chose to log in now.
    void sigLoginSt();

public slots:
    void sltSetPassWord();
    void sltLoginSt();
    void sltCopyUserID();

private:
    std::unique_ptr<Ui::TradeSTCashInLoin> m_ui;
};
