#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace KestDemo {

// The Saxo account's state that the client asks before its trade login: the demo's Saxo
// accounts always log in through the web page first and have their trade password.
class DemoTradeEntry
{
public:
    static constexpr const char* kUserIndexRoute = "POST /user/user_index_info";

    // The web login page is the demo's own, given by its full address.
    DemoTradeEntry(const QList<User>& users, QString webLoginUrl);

    // The reply for the login token of the form; an unknown token gets a refusal.
    QByteArray UserIndexInfo(const QMap<QString, QString>& form) const;

private:
    QMap<QString, QString> m_tradeAccounts; // login token → trade account of the Saxo accounts
    QString m_webLoginUrl;
};

} // namespace KestDemo
