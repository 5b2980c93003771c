#pragma once

#include "kestconfig_export.h"

#include <QString>

class QUrl;

// What a link must be before anything private (a password, a token, a crash dump, an update)
// travels over it, and how an address is written to a log.
class KESTCONFIG_EXPORT CLinkPolicy
{
public:
    // https, or plain http to this machine (a local server never leaves it).
    static bool IsPrivateLink(const QUrl& url);
    // The address without user, query and fragment: those may carry secrets.
    static QString ForLog(const QUrl& url);
};
