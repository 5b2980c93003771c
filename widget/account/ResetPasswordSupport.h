#pragma once

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "kestwidget_export.h"

#include <QLabel>
#include <QString>
#include <QtDebug>

#include <memory>
#include <string>

class QImage;
class QLineEdit;

// What the two forgotten-trade-password wizards share: the identity page, the picture code
// and the reading of a reply.
namespace ResetPasswordSupport {

// A picture code longer than this in Base64 is not decoded.
constexpr int kMaxPictureCodeBase64 = 256 * 1024;
// Nor one whose image is larger than this on either side (a small file can claim a huge one).
constexpr int kMaxPictureSide = 1024;

// The image of a picture code sent as Base64 text; a null image when the text is too long,
// not Base64, or not an image of a known format within the size limit.
KESTWIDGET_EXPORT QImage DecodePictureCode(const std::string& base64);

struct IdentityPage
{
    QLabel* message = nullptr;
    QLineEdit* certificate = nullptr;
    QLabel* error = nullptr;
};

// Page 0 of both wizards: the prompt, "edit_cert" (word characters only, at most 18) with
// the focus, and the error line.
KESTWIDGET_EXPORT IdentityPage BuildIdentityPage(QWidget* page);

// Shows a failure on the error line; the server's text is plain text.
inline void ShowError(QLabel* error, const std::string& text)
{
    error->setText(QString::fromStdString(text));
}

// Reads the answer of one wizard request: true when the back end accepted it. A transport
// failure shows its text and a refusal the reply's message on the error line; a missing
// reply object is only logged.
template <class Reply>
bool Accepted(int code, const std::string& message, QLabel* error)
{
    if (code != 0) {
        ShowError(error, message);
        return false;
    }
    const std::shared_ptr<Reply> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<Reply>().lock();
    if (!reply) {
        qWarning("password reset: the reply object of the request is missing");
        return false;
    }
    if (!reply->Accepted()) {
        ShowError(error, reply->message);
        return false;
    }
    return true;
}

} // namespace ResetPasswordSupport
