/*
 * Answers the calls of a trade password reset with JSON replies and remembers for each login token
 * how far its reset has come. A call of the reset first asks Refusal whether the token is logged
 * in and far enough along, then checks its own input, and moves the stage under m_mutex only when
 * that input is right. Asking for the picture changes no stage. The last call of either way
 * removes the token's entry, so another reset starts from the identity check again.
 */
#include "DemoPasswordReset.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace KestDemo {

namespace {

QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

constexpr int kNotLoggedIn = 1001;
constexpr int kWrongIdNumber = 1010;
constexpr int kWrongPictureCode = 1011;
constexpr int kWrongSmsCode = 1012;
constexpr int kOutOfOrder = 1013;
constexpr int kBadNewPassword = 1008;

// Segments a to g of a seven-segment digit, as bits 0 to 6.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Drawn without fonts: the back end runs without a GUI.
void DrawDigit(QPainter& painter, int digit, int left, int top, int width, int height, int stroke)
{
    // The middle bar is centred on half the digit's height: with top 5, height 20 and stroke 3 it
    // starts at 5 + 10 - 1 = 14. The digit indexes kSegments, so it has to be 0 to 9.
    const int mid = top + height / 2 - stroke / 2;
    const QRect segments[7] = {
        {left, top, width, stroke},                                          // a
        {left + width - stroke, top, stroke, height / 2},                    // b
        {left + width - stroke, top + height / 2, stroke, height / 2},       // c
        {left, top + height - stroke, width, stroke},                        // d
        {left, top + height / 2, stroke, height / 2},                        // e
        {left, top, stroke, height / 2},                                     // f
        {left, mid, width, stroke},                                          // g
    };
    for (int s = 0; s < 7; ++s)
        if (kSegments[digit] & (1 << s))
            painter.fillRect(segments[s], QColor(30, 80, 160));
}

} // namespace

const std::vector<std::pair<const char*, DemoPasswordReset::Call>>& DemoPasswordReset::Routes()
{
    static const std::vector<std::pair<const char*, Call>> routes = {
        {"POST /trade/validateIDCard", &DemoPasswordReset::ValidateIdCard},
        {"POST /user/imageCode", &DemoPasswordReset::ImageCode},
        {"POST /user/verify", &DemoPasswordReset::Verify},
        {"POST /user/verifySms", &DemoPasswordReset::VerifySms},
        {"POST /user/forgetPwd", &DemoPasswordReset::ForgetPwd},
        {"POST /trade/resetPwd", &DemoPasswordReset::ResetPwd},
    };
    return routes;
}

DemoPasswordReset::DemoPasswordReset(DemoTradeLogin& logins)
    : m_logins(logins)
{
}

QByteArray DemoPasswordReset::PictureBase64()
{
    QImage image(84, 30, QImage::Format_RGB32);
    image.fill(QColor(236, 240, 245));
    QPainter painter(&image);
    const QByteArray code(kPictureCode);
    // Digits stand 18 pixels apart from 10 on, so the four start at 10, 28, 46 and 64 and the last
    // ends at 76, inside the 84 pixels of the picture. The code may hold digits only, since each
    // character less '0' picks the segments.
    for (int i = 0; i < code.size(); ++i)
        DrawDigit(painter, code.at(i) - '0', 10 + i * 18, 5, 12, 20, 3);
    // A few strokes across, as picture codes have.
    painter.setPen(QColor(150, 170, 200));
    painter.drawLine(0, 22, 84, 8);
    painter.drawLine(0, 6, 84, 26);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

// An empty result means the call may go on. Stages are compared by their order in the enum, and a
// token without an entry counts as None, so asking for Stage::None checks the login alone. The
// lock is released on return, because the callers take the same mutex again to move the stage.
QByteArray DemoPasswordReset::Refusal(const QString& token, Stage needed) const
{
    if (!m_logins.Knows(token))
        return Reply(kNotLoggedIn, QStringLiteral("请重新登录"));
    QMutexLocker lock(&m_mutex);
    if (m_stages.value(token, Stage::None) < needed)
        return Reply(kOutOfOrder, QStringLiteral("验证已过期，请重新开始"));
    return {};
}

QByteArray DemoPasswordReset::ValidateIdCard(const QMap<QString, QString>& form)
{
    if (!form.value(QStringLiteral("random_code")).isEmpty())
        return m_logins.ValidateIdCard(form);
    const QString token = form.value(QStringLiteral("token"));
    if (const QByteArray refusal = Refusal(token, Stage::None); !refusal.isEmpty())
        return refusal;
    const QString expected = m_logins.IdNumber(token);
    // An account without an identity number is refused whatever the form holds, so an empty field
    // cannot match an empty number. Case is ignored, so a number ending in x matches one ending in
    // X.
    if (expected.isEmpty() || form.value(QStringLiteral("id_card")).compare(expected, Qt::CaseInsensitive) != 0)
        return Reply(kWrongIdNumber, QStringLiteral("证件号码不正确"));
    QMutexLocker lock(&m_mutex);
    // This overwrites a later stage too: repeating the identity check in the middle of a reset
    // means entering the picture code again.
    m_stages.insert(token, Stage::Identified);
    return Reply(0, QStringLiteral("ok"));
}

QByteArray DemoPasswordReset::ImageCode(const QMap<QString, QString>& form)
{
    if (const QByteArray refusal = Refusal(form.value(QStringLiteral("token")), Stage::None); !refusal.isEmpty())
        return refusal;
    return Reply(0, QStringLiteral("ok"), {{"image_code", QString::fromLatin1(PictureBase64())}});
}

QByteArray DemoPasswordReset::Verify(const QMap<QString, QString>& form)
{
    const QString token = form.value(QStringLiteral("token"));
    if (const QByteArray refusal = Refusal(token, Stage::Identified); !refusal.isEmpty())
        return refusal;
    if (form.value(QStringLiteral("image_code")) != QLatin1String(kPictureCode))
        return Reply(kWrongPictureCode, QStringLiteral("图形验证码错误"));
    QMutexLocker lock(&m_mutex);
    // Nothing is sent here; the stage alone records the SMS as sent, and VerifySms compares with
    // the fixed code.
    m_stages.insert(token, Stage::SmsSent);
    return Reply(0, QStringLiteral("ok"));
}

QByteArray DemoPasswordReset::VerifySms(const QMap<QString, QString>& form)
{
    const QString token = form.value(QStringLiteral("token"));
    if (const QByteArray refusal = Refusal(token, Stage::SmsSent); !refusal.isEmpty())
        return refusal;
    if (form.value(QStringLiteral("captcha")) != QLatin1String(kSmsCode))
        return Reply(kWrongSmsCode, QStringLiteral("短信验证码错误"));
    QMutexLocker lock(&m_mutex);
    m_stages.insert(token, Stage::SmsChecked);
    return Reply(0, QStringLiteral("ok"));
}

QByteArray DemoPasswordReset::ForgetPwd(const QMap<QString, QString>& form)
{
    const QString token = form.value(QStringLiteral("token"));
    if (const QByteArray refusal = Refusal(token, Stage::SmsChecked); !refusal.isEmpty())
        return refusal;
    // A refused password returns before the stage is removed, so the token stays at SmsChecked and
    // another password can be tried without repeating the codes.
    if (!m_logins.ResetPassword(token, form.value(QStringLiteral("password"))))
        return Reply(kBadNewPassword, QStringLiteral("请设置8位数字交易密码"));
    QMutexLocker lock(&m_mutex);
    m_stages.remove(token);
    return Reply(0, QStringLiteral("ok"));
}

QByteArray DemoPasswordReset::ResetPwd(const QMap<QString, QString>& form)
{
    const QString token = form.value(QStringLiteral("token"));
    // Identified is enough here, so the picture and SMS codes play no part, and no password is
    // changed.
    if (const QByteArray refusal = Refusal(token, Stage::Identified); !refusal.isEmpty())
        return refusal;
    QMutexLocker lock(&m_mutex);
    m_stages.remove(token);
    return Reply(0, QStringLiteral("ok"));
}

} // namespace KestDemo
