#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>

namespace KestDemo {

// The demo's trade logins of the three channels and the global account's second factor.
// Each account of accounts.json may carry "demoTrade": its trade password, and optionally
// the status its login answers ("status", e.g. 1107 or 1109), the SMS code and the
// identity number of its second factor (an account with "second_auth" "1"). The password
// is checked in its wire form; the login token of the form names the account. Never part
// of the login reply. Thread-safe: the HTTP server calls it on its own thread.
class DemoTradeLogin
{
public:
    DemoTradeLogin(const QList<User>& users, QByteArray passwordPrefix);

    QByteArray ClientAuth(const QMap<QString, QString>& form);
    QByteArray SecondAuth(const QMap<QString, QString>& form);
    QByteArray ValidateIdCard(const QMap<QString, QString>& form);

private:
    struct Account
    {
        QString password;
        int status = 0;
        bool secondFactor = false;
        QString smsCode;
        QString idNumber;
    };

    QByteArray Token(const QString& loginToken, const QString& randomCode, const QString& given, bool sms);

    QMap<QString, Account> m_accounts; // login token → account
    const QByteArray m_prefix;
    QMutex m_mutex;
    QMap<QString, QString> m_randomCodes; // login token → random code of the pending second factor
    int m_nextCode = 1;
};

} // namespace KestDemo
