/*
 * Builds the encoded text of a form by appending each name and value byte by byte to one growing
 * array.
 */
#include "QtHttpClientForm.h"

namespace QtHttpClient {

namespace {

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

// Byte by byte, NUL included (QUrl::toPercentEncoding stops at a NUL byte).
void AppendEncoded(QByteArray& out, const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const char byte : text) {
        // Plain char may be signed, and a negative value would index outside kHex. As unsigned,
        // 0xE9 gives digits 14 and 9, so "%E9".
        const auto c = static_cast<unsigned char>(byte);
        if (Unreserved(c)) {
            out += byte;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

} // namespace

QByteArray EncodeForm(const Form& form)
{
    QByteArray encoded;
    for (const auto& [name, value] : form) {
        // Empty only before the first field, since every field adds at least its "=", even one
        // with an empty name.
        if (!encoded.isEmpty())
            encoded += '&';
        AppendEncoded(encoded, name);
        encoded += '=';
        AppendEncoded(encoded, value);
    }
    return encoded;
}

} // namespace QtHttpClient
