#include "QtHttpClientForm.h"

#include <QUrl>

namespace QtHttpClient {

QByteArray EncodeForm(const Form& form)
{
    QByteArray encoded;
    for (const auto& [name, value] : form) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(QByteArray::fromStdString(name));
        encoded += '=';
        encoded += QUrl::toPercentEncoding(QByteArray::fromStdString(value));
    }
    return encoded;
}

} // namespace QtHttpClient
