#pragma once

#include "CSystemBrowser.h"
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
    static bool IsWebPage(const QUrl& url) { return CSystemBrowser::IsWebPage(url); }
    // Opens a web page in the system browser (CSystemBrowser::Open): whether it was handed
    // on; when nothing opens, the user is told.
    static bool OpenInBrowser(const QString& address, const char* who) { return CSystemBrowser::Open(address, who); }
    // Whether the address is on a host the configuration names, over a private link
    // (CConfiguredHosts::IsFirstParty); any other is logged for `who` without its query.
    static bool IsFirstParty(const QUrl& url, const char* who);
    // Loads a first-party address into the view; an empty or other address leaves the view
    // blank rather than showing the page it held. Whether it was loaded.
    static bool LoadFirstParty(QWebEngineView* view, const QUrl& url, const char* who);
};
