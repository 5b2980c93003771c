#include "CPageUrl.h"

#include <QUrlQuery>

QUrl CPageUrl::WithQueryItem(const QString& address, const QString& key, const QString& value)
{
    return WithQueryItems(address, {qMakePair(key, value)});
}

QUrl CPageUrl::WithQueryItems(const QString& address, const QList<QPair<QString, QString>>& items)
{
    QUrl url(address);
    QUrlQuery query(url);
    // QUrlQuery leaves "+" and "%" as they stand (a form decoder would read them as a
    // blank and an escape), so key and value go in encoded; "/", ",", ":" and "@" mean
    // nothing to a query decoder and stay readable.
    const QByteArray keep("/,:@");
    for (const auto& item : items)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.first, keep)),
                           QString::fromLatin1(QUrl::toPercentEncoding(item.second, keep)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}
