#pragma once

#include "DemoTradeLogin.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>

#include <utility>
#include <vector>

namespace KestDemo {

// The demo's forgotten-trade-password calls. IB and ST accounts: the identity number, the
// picture code (always kPictureCode, drawn as a PNG), the SMS send and check (the SMS code
// is always kSmsCode) and the new password, in that order per login token; the new password
// then opens the trade login. Standard and global accounts: the identity number, then the
// reset e-mail (only answered). The identity number is the account's "idNumber" of
// accounts.json. Thread-safe: the HTTP server calls it on its own thread.
class DemoPasswordReset
{
public:
    static constexpr const char* kPictureCode = "5173";
    static constexpr const char* kSmsCode = "802731";

    using Call = QByteArray (DemoPasswordReset::*)(const QMap<QString, QString>&);
    // Every route with its call, as "METHOD /section/key".
    static const std::vector<std::pair<const char*, Call>>& Routes();

    explicit DemoPasswordReset(DemoTradeLogin& logins);

    // The identity check of a reset (no random code); with a random code it is the global
    // account's second factor, which the trade login answers.
    QByteArray ValidateIdCard(const QMap<QString, QString>& form);
    QByteArray ImageCode(const QMap<QString, QString>& form);
    QByteArray Verify(const QMap<QString, QString>& form);
    QByteArray VerifySms(const QMap<QString, QString>& form);
    QByteArray ForgetPwd(const QMap<QString, QString>& form);
    QByteArray ResetPwd(const QMap<QString, QString>& form);

    // The picture of kPictureCode, Base64 of a PNG.
    static QByteArray PictureBase64();

private:
    enum class Stage { None, Identified, SmsSent, SmsChecked };

    // The reply when the token's reset has not reached the stage, else nothing.
    QByteArray Refusal(const QString& token, Stage needed) const;

    DemoTradeLogin& m_logins;
    mutable QMutex m_mutex;
    QMap<QString, Stage> m_stages; // login token → how far its reset came
};

} // namespace KestDemo
