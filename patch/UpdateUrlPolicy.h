#pragma once

#include "kestpatch_export.h"

#include <QString>

class QNetworkRequest;
class QUrl;

// Where the update engine may fetch from. What it fetches decides what replaces the
// installed programs, so it comes only over verified TLS; plain http is left for a server
// on this machine (tests). Redirects may only lead to https, at most five of them.
class KESTPATCH_EXPORT UpdateUrlPolicy
{
public:
    static constexpr int MaxRedirects = 5;

    // https, or http to a loopback host.
    static bool IsTrusted(const QUrl& url);
    // A redirect target: https only.
    static bool IsAllowedRedirect(const QUrl& target);
    // A request that hands every redirect to the caller to be allowed or refused.
    static void PrepareRequest(QNetworkRequest& request);
    // The address without user, query and fragment, for logs and reports.
    static QString ForLog(const QUrl& url);
};
