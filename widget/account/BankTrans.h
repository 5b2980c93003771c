#pragma once

#include "kestwidget_export.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class CWebConnct;
class CWebView;

// The brokerage's deposit and withdrawal web pages inside the trade window: the page's
// address with the login token as a query item, loaded afresh each time the page is
// shown. Only a first-party address (https, or http to this machine, on a configured
// host) is loaded; links the page hands to its bridge open in the system browser when
// they are web pages.
//
// The web view is made on the first load: a trade window holds these pages from the
// start, and the web engine should start only when one is shown.
class KESTWIDGET_EXPORT BankTrans : public QWidget
{
    Q_OBJECT

public:
    explicit BankTrans(QWidget* parent = nullptr);
    ~BankTrans() override;

    // The address of the page; the base gives the transfer login page.
    virtual QString GetTransUrl() const;
    // The current broker's login token.
    virtual QString GetTransToken() const;

    // The view, or null before the first load.
    CWebView* View() const { return m_view; }

protected slots:
    void OnLoad();
    void LoadExternalUrl(QUrl url);

private:
    CWebView* view();

    CWebView* m_view = nullptr;
    CWebConnct* m_bridge = nullptr;
};

// Deposits of the standard account.
class KESTWIDGET_EXPORT DepositGlobal : public BankTrans
{
    Q_OBJECT
public:
    explicit DepositGlobal(QWidget* parent = nullptr);
    QString GetTransUrl() const override;
};

// Withdrawals of the standard account.
class KESTWIDGET_EXPORT WithdrawGlobal : public BankTrans
{
    Q_OBJECT
public:
    explicit WithdrawGlobal(QWidget* parent = nullptr);
    QString GetTransUrl() const override;
};

// Deposits of the global, IB and ST accounts: the same page as the standard account's.
class KESTWIDGET_EXPORT DepositHongKong : public DepositGlobal
{
    Q_OBJECT
public:
    explicit DepositHongKong(QWidget* parent = nullptr);
};

// Withdrawals of the global, IB and ST accounts: the same page as the standard account's.
class KESTWIDGET_EXPORT WithdrawHongkong : public WithdrawGlobal
{
    Q_OBJECT
public:
    explicit WithdrawHongkong(QWidget* parent = nullptr);
};
