#pragma once

#include "kestwidget_export.h"

#include <QString>

class QUrl;
class QWebEngineView;

// Addresses that leave the program (the system browser) or fill a web view from page
// scripts or settings: web pages only.
class KESTWIDGET_EXPORT CWebLink
{
public:
    // A valid http or https address with a host.
    static bool IsWebPage(const QUrl& url);
    // Opens a web page in the system browser; anything else (empty, file:, custom
    // schemes) is refused and logged for `who`. Whether it was handed on; when it was not
    // (refused, or no browser to take it), a message box tells the user, with the address
    // to open by hand when only the browser was missing.
    static bool OpenInBrowser(const QString& address, const char* who);
    // Whether the address is on a host the configuration names, over a private link
    // (CConfiguredHosts::IsFirstParty); any other is logged for `who` without its query.
    static bool IsFirstParty(const QUrl& url, const char* who);
    // Loads a first-party address into the view; an empty or other address leaves the view
    // blank rather than showing the page it held. Whether it was loaded.
    static bool LoadFirstParty(QWebEngineView* view, const QUrl& url, const char* who);
};
