/*
 * Turns the text of a picture code into an image and lays out the wizards' identity page. Decoding
 * goes from the cheapest check to the dearest: text length, strict Base64, the size the image
 * header claims, then the pixels, and a failure gives a null image. The page builder returns
 * pointers to widgets that the page owns.
 */
#include "ResetPasswordSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ResetPasswordSupport {

QImage DecodePictureCode(const std::string& base64)
{
    if (base64.empty() || base64.size() > size_t(kMaxPictureCodeBase64))
        return {};
    // fromRawData copies nothing, which is enough because the decoding ends within this statement.
    // Without the abort option Qt would skip characters that are not Base64.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(base64.data(), int(base64.size())), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    QByteArray bytes = *decoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Asked before read() allocates pixels: a side of 1024 passes, 1025 does not, and a format
    // that reports no size is refused.
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    // A GIF's frame may announce a small size while its screen is far taller.
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        return {};
    return image;
}

IdentityPage BuildIdentityPage(QWidget* page)
{
    IdentityPage form;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 30, 30, 30);
    form.message = new QLabel(QStringLiteral("请输入您开户时认证的证件号码"), page);
    form.message->setObjectName(QStringLiteral("label_msg"));
    form.certificate = new QLineEdit(page);
    form.certificate->setObjectName(QStringLiteral("edit_cert"));
    form.certificate->setPlaceholderText(QStringLiteral("请输入证件号码"));
    // Shorter text counts as intermediate, so typing works, while a 19th character is rejected.
    form.certificate->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\w{18}")), form.certificate));
    form.error = new QLabel(page);
    form.error->setObjectName(QStringLiteral("label_error"));
    form.error->setWordWrap(true);
    form.error->setTextFormat(Qt::PlainText);
    layout->addWidget(form.message);
    layout->addWidget(form.certificate);
    layout->addWidget(form.error);
    form.certificate->setFocus();
    return form;
}

} // namespace ResetPasswordSupport
