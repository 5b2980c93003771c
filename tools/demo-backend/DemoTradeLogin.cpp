/*
 * Plays the trade login against accounts held in memory under their login token. A password login
 * ends in a trade token, in the account's own status, or in a random code that SecondAuth or
 * ValidateIdCard must bring back with the matching answer. The password routes decode the wire
 * form and change the same accounts, so a later login sees the new password and status. One mutex
 * guards the accounts, the pending codes and the code counter. It is not recursive, so a method
 * that holds it must not call another that takes it.
 */
#include "DemoTradeLogin.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace KestDemo {

namespace {

QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

constexpr int kNotLoggedIn = 1001;
constexpr int kWrongPassword = 1004;
// Stands both for a random code that no longer matches and for a wrong answer to the second
// factor; only the text tells them apart.
constexpr int kWrongSecondFactor = 1005;
constexpr int kWrongOldPassword = 1006;
constexpr int kBadNewPassword = 1008;

// Texts for the account statuses that block a login; ClientAuth falls back to a general text for a
// status not listed here.
const QMap<int, QString>& StatusTexts()
{
    static const QMap<int, QString> texts = {{1107, QStringLiteral("交易密码已被重置，请先修改密码")},
                                             {1109, QStringLiteral("请先设置初始交易密码")}};
    return texts;
}

} // namespace

// Accounts without a "demoTrade" object are left out, so their tokens are answered like unknown
// ones.
DemoTradeLogin::DemoTradeLogin(const QList<User>& users, QByteArray passwordPrefix)
    : m_prefix(std::move(passwordPrefix))
{
    for (const User& user : users)
        for (const QJsonObject& entry : user.accounts) {
            const QJsonObject trade = entry.value(QStringLiteral("demoTrade")).toObject();
            if (trade.isEmpty())
                continue;
            Account account;
            account.password = trade.value(QStringLiteral("password")).toString();
            // A missing status reads as 0, which lets the login go through.
            account.status = trade.value(QStringLiteral("status")).toInt();
            // The flag sits on the account entry itself, not in "demoTrade", and counts only as
            // the string "1".
            account.secondFactor = entry.value(QStringLiteral("second_auth")).toString() == QLatin1String("1");
            account.smsCode = trade.value(QStringLiteral("smsCode")).toString();
            account.idNumber = trade.value(QStringLiteral("idNumber")).toString();
            m_accounts.insert(entry.value(QStringLiteral("token")).toString(), account);
        }
}

// The checks run in a fixed order: token, password, status, second factor. A blocked account
// therefore shows its status only to a login with the right password, and no random code is made
// for it.
QByteArray DemoTradeLogin::ClientAuth(const QMap<QString, QString>& form)
{
    const QString loginToken = form.value(QStringLiteral("token"));
    QMutexLocker accountsLock(&m_mutex);
    const auto account = m_accounts.constFind(loginToken);
    if (loginToken.isEmpty() || account == m_accounts.constEnd())
        return Reply(kNotLoggedIn, QStringLiteral("请重新登录"));
    // The client sends Base64(prefix + password); compare in that form.
    const QByteArray expected = (m_prefix + account->password.toUtf8()).toBase64();
    if (form.value(QStringLiteral("password")).toLatin1() != expected)
        return Reply(kWrongPassword, QStringLiteral("交易密码错误，请重新输入"));
    // With status 1107, for example, the reply carries 1107 and its text but no trade token, until
    // ChangePassword sets the status back to 0.
    if (account->status != 0)
        return Reply(account->status, StatusTexts().value(account->status, QStringLiteral("交易登录失败")));
    if (account->secondFactor) {
        const QString code = QStringLiteral("demo-random-%1").arg(m_nextCode++);
        // There is one pending code per login token: a further password login replaces it, and the
        // earlier code stops working.
        m_randomCodes.insert(loginToken, code);
        return Reply(0, QStringLiteral("ok"), {{"random_code", code}});
    }
    // The trade token is derived from the login token and not stored: "abc" gives
    // "demo-trade-abc". Token and InitialPassword build it the same way, so the three must stay
    // alike.
    return Reply(0, QStringLiteral("ok"), {{"tradeToken", QStringLiteral("demo-trade-") + loginToken}});
}

// Takes no lock here, because Token locks the mutex itself.
QByteArray DemoTradeLogin::SecondAuth(const QMap<QString, QString>& form)
{
    return Token(form.value(QStringLiteral("token")), form.value(QStringLiteral("random_code")),
                 form.value(QStringLiteral("sms_code")), true);
}

QByteArray DemoTradeLogin::ValidateIdCard(const QMap<QString, QString>& form)
{
    return Token(form.value(QStringLiteral("token")), form.value(QStringLiteral("random_code")),
                 form.value(QStringLiteral("id_card")), false);
}

// Shared end of both second factors; `sms` chooses whether `given` is held against the SMS code or
// the identity number.
QByteArray DemoTradeLogin::Token(const QString& loginToken, const QString& randomCode, const QString& given, bool sms)
{
    QMutexLocker lock(&m_mutex);
    const auto account = m_accounts.constFind(loginToken);
    if (loginToken.isEmpty() || account == m_accounts.constEnd())
        return Reply(kNotLoggedIn, QStringLiteral("请重新登录"));
    // A second factor belongs to the password login that asked for it, and is used once.
    if (randomCode.isEmpty() || m_randomCodes.value(loginToken) != randomCode)
        return Reply(kWrongSecondFactor, QStringLiteral("验证已过期，请重新登录"));
    // The code is dropped before the answer is compared, so a wrong answer uses it up too and the
    // client has to start again from the password login.
    m_randomCodes.remove(loginToken);
    const QString expected = sms ? account->smsCode : account->idNumber;
    // An account that has no such code or number configured is refused, even when the given answer
    // is empty as well. Case is ignored, so an identity number ending in "x" matches one ending in
    // "X".
    if (expected.isEmpty() || given.compare(expected, Qt::CaseInsensitive) != 0)
        return Reply(kWrongSecondFactor, sms ? QStringLiteral("短信验证码错误") : QStringLiteral("证件号码不正确"));
    return Reply(0, QStringLiteral("ok"), {{"tradeToken", QStringLiteral("demo-trade-") + loginToken}});
}

// Undoes the wire form: Base64 off, then the prefix cut from the front. It reads only the constant
// prefix, so it works with or without the lock held.
std::optional<QString> DemoTradeLogin::Decode(const QString& wire) const
{
    const QByteArray plain = QByteArray::fromBase64(wire.toLatin1());
    if (!plain.startsWith(m_prefix))
        return std::nullopt;
    return QString::fromUtf8(plain.mid(m_prefix.size()));
}

QByteArray DemoTradeLogin::ChangePassword(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const QString loginToken = form.value(QStringLiteral("token"));
    const auto account = m_accounts.find(loginToken);
    if (loginToken.isEmpty() || account == m_accounts.end())
        return Reply(kNotLoggedIn, QStringLiteral("请重新登录"));
    // An old password that cannot be decoded is an empty optional, which differs from every string
    // and so is refused here too.
    if (Decode(form.value(QStringLiteral("old_pwd"))) != account->password)
        return Reply(kWrongOldPassword, QStringLiteral("原密码错误，请重新输入"));
    const std::optional<QString> fresh = Decode(form.value(QStringLiteral("new_pwd")));
    // Trimming serves only this test for a blank password; the password is stored with its spaces.
    if (!fresh || fresh->trimmed().isEmpty())
        return Reply(kBadNewPassword, QStringLiteral("新密码不符合要求"));
    account->password = *fresh;
    // Only 1107 is cleared here; an account waiting for its first password (1109) keeps that
    // status.
    if (account->status == 1107)
        account->status = 0;
    return Reply(0, QString());
}

QByteArray DemoTradeLogin::InitialPassword(const QMap<QString, QString>& form)
{
    QMutexLocker lock(&m_mutex);
    const QString loginToken = form.value(QStringLiteral("token"));
    const auto account = m_accounts.find(loginToken);
    if (loginToken.isEmpty() || account == m_accounts.end())
        return Reply(kNotLoggedIn, QStringLiteral("请重新登录"));
    const std::optional<QString> fresh = Decode(form.value(QStringLiteral("password")));
    // The length is counted on the decoded password, after the prefix has been removed.
    if (!fresh || fresh->size() != 8)
        return Reply(kBadNewPassword, QStringLiteral("请设置8位数字交易密码"));
    account->password = *fresh;
    if (account->status == 1109)
        account->status = 0;
    return Reply(0, QStringLiteral("ok"), {{"tradeToken", QStringLiteral("demo-trade-") + loginToken}});
}

bool DemoTradeLogin::Knows(const QString& loginToken)
{
    QMutexLocker lock(&m_mutex);
    return !loginToken.isEmpty() && m_accounts.contains(loginToken);
}

// An unknown token yields a default account and thus an empty number; Knows tells that case from
// an account without one.
QString DemoTradeLogin::IdNumber(const QString& loginToken)
{
    QMutexLocker lock(&m_mutex);
    return m_accounts.value(loginToken).idNumber;
}

// Returns false and changes nothing when the token is unknown, the wire form does not decode or
// the password is not 8 characters long.
bool DemoTradeLogin::ResetPassword(const QString& loginToken, const QString& wire)
{
    QMutexLocker lock(&m_mutex);
    const auto account = m_accounts.find(loginToken);
    const std::optional<QString> fresh = Decode(wire);
    if (account == m_accounts.end() || !fresh || fresh->size() != 8)
        return false;
    account->password = *fresh;
    return true;
}

} // namespace KestDemo
