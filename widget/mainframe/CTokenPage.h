#pragma once

#include "kestwidget_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QWebEngineView;

// Pages of the brokerage that are opened with the current login token in their address
// (customer service, complaints, live broadcast, leaderboard). The token goes in as an
// encoded query item and travels only over a private link (https, or http to this
// machine); an address that is not one is not loaded, is logged without its query, and
// the view shows a short message saying why instead of staying blank.
class KESTWIDGET_EXPORT CTokenPage
{
public:
    // The address with "token" (the current broker's login token) and then the extra items.
    static QUrl Address(const QString& address, const QList<QPair<QString, QString>>& extra = {});
    // Loads Address(...) into the view; false (logged for `who`, the reason shown in the
    // view) when it was not loaded.
    static bool Load(QWebEngineView* view, const QString& address, const QList<QPair<QString, QString>>& extra,
                     const char* who);

    // The texts a refused page shows.
    static QString NoAddressText();
    static QString UnsafeAddressText();
};
