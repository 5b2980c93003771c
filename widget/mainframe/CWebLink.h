#pragma once

#include "kestwidget_export.h"

#include <QString>

class QUrl;

// Addresses that leave the program (the system browser) or fill a web view from page
// scripts or settings: web pages only.
class KESTWIDGET_EXPORT CWebLink
{
public:
    // A valid http or https address with a host.
    static bool IsWebPage(const QUrl& url);
    // Opens a web page in the system browser; anything else (empty, file:, custom
    // schemes) is refused and logged for `who`. Whether it was handed on.
    static bool OpenInBrowser(const QString& address, const char* who);
};
