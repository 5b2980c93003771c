// Picture codes as the back end sends them (Base64 text of an image file): the input both
// as that text and as the file itself. Whatever it holds, decoding ends with no image or
// one within the size limit.
#include "ResetPasswordSupport.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    static int argc = 1;
    static char name[] = "picture_code_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

namespace {

void Check(const std::string& base64)
{
    const QImage image = ResetPasswordSupport::DecodePictureCode(base64);
    if (!image.isNull()
        && (image.width() > ResetPasswordSupport::kMaxPictureSide
            || image.height() > ResetPasswordSupport::kMaxPictureSide))
        std::abort();
    if (!image.isNull() && base64.size() > size_t(ResetPasswordSupport::kMaxPictureCodeBase64))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(text);
    Check(QByteArray(text.data(), int(text.size())).toBase64().toStdString());
    return 0;
}
