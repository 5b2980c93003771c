#pragma once

#include "kestwidget_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Addresses of web pages that carry a value in their query (the login token, an image
// size): the value goes in as an encoded query item, so that "&", "=", "+" or "%" in it
// can neither add nor change items, and an address that already has a query keeps it.
class KESTWIDGET_EXPORT CPageUrl
{
public:
    static QUrl WithQueryItem(const QString& address, const QString& key, const QString& value);
    // The same with several items, added in order.
    static QUrl WithQueryItems(const QString& address, const QList<QPair<QString, QString>>& items);
};
