#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>

#include <optional>

namespace KestDemo {

// The demo's trade logins of the three channels and the global account's second factor.
// Each account of accounts.json may carry "demoTrade": its trade password, and optionally
// the status its login answers ("status", e.g. 1107 or 1109), the SMS code and the
// identity number of its second factor (an account with "second_auth" "1"). The password
// is checked in its wire form; the login token of the form names the account. Never part
// of the login reply. The password routes change the account. Thread-safe: the HTTP server calls it on its own thread.
class DemoTradeLogin
{
public:
    DemoTradeLogin(const QList<User>& users, QByteArray passwordPrefix);

    QByteArray ClientAuth(const QMap<QString, QString>& form);
    QByteArray SecondAuth(const QMap<QString, QString>& form);
    QByteArray ValidateIdCard(const QMap<QString, QString>& form);
    // A password change (also the compulsory one after a reset): the old password must be
    // the account's; the new one replaces it and clears a pending 1107.
    QByteArray ChangePassword(const QMap<QString, QString>& form);
    // The first trade password: replaces the account's and clears a pending 1109.
    QByteArray InitialPassword(const QMap<QString, QString>& form);

    // For the password reset: whether the token is an account's, the account's identity
    // number, and a new password (in its wire form) that replaces the account's.
    bool Knows(const QString& loginToken);
    QString IdNumber(const QString& loginToken);
    bool ResetPassword(const QString& loginToken, const QString& wire);

private:
    struct Account
    {
        QString password;
        int status = 0;
        bool secondFactor = false;
        QString smsCode;
        QString idNumber;
    };

    // The password of a wire form, or none when it is not one of this deployment.
    std::optional<QString> Decode(const QString& wire) const;
    QByteArray Token(const QString& loginToken, const QString& randomCode, const QString& given, bool sms);

    QMap<QString, Account> m_accounts; // login token → account
    const QByteArray m_prefix;
    QMutex m_mutex;
    QMap<QString, QString> m_randomCodes; // login token → random code of the pending second factor
    int m_nextCode = 1;
};

} // namespace KestDemo
