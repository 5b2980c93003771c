/*
 * Answers the account-state request from a map of login token to trade account, which the
 * constructor fills from the users' accounts of one broker. A request reads that map and wraps the
 * result in a status, info and data envelope.
 */
#include "DemoTradeEntry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace KestDemo {

// An account without a token is stored under the empty key, and a token listed twice keeps the
// trade account read last.
DemoTradeEntry::DemoTradeEntry(const QList<User>& users, QString webLoginUrl)
    : m_webLoginUrl(std::move(webLoginUrl))
{
    for (const User& user : users)
        for (const QJsonObject& account : user.accounts)
            if (account.value(QStringLiteral("broker")).toString() == QLatin1String("KestSaxo"))
                m_tradeAccounts.insert(account.value(QStringLiteral("token")).toString(),
                                       account.value(QStringLiteral("trade_account")).toString());
}

QByteArray DemoTradeEntry::UserIndexInfo(const QMap<QString, QString>& form) const
{
    const auto account = m_tradeAccounts.constFind(form.value(QStringLiteral("token")));
    QJsonObject reply;
    // The iterator may be dereferenced only in the other branch, where the token was found.
    if (account == m_tradeAccounts.constEnd()) {
        reply = {{"status", 1}, {"info", QStringLiteral("不是盛宝账户")}, {"data", QJsonObject()}};
    } else {
        const QJsonObject data{{"saxo_login", "0"},
                               {"saxo_login_url", m_webLoginUrl},
                               {"trade_account", *account},
                               {"set_trade_pwd", "1"}};
        reply = {{"status", 0}, {"info", "ok"}, {"data", data}};
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace KestDemo
