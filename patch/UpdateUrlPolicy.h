#pragma once

#include "kestpatch_export.h"

class QNetworkReply;
class QNetworkRequest;
class QString;
class QUrl;

// How the update engine follows redirects. What it fetches decides what replaces the
// installed programs, so a redirect may only lead to https, at most five of them; the first
// address must be a private link (CLinkPolicy).
class KESTPATCH_EXPORT UpdateUrlPolicy
{
public:
    static constexpr int MaxRedirects = 5;

    // A redirect target: https only.
    static bool IsAllowedRedirect(const QUrl& target);
    // A request that hands every redirect to the caller to be allowed or refused.
    static void PrepareRequest(QNetworkRequest& request);
    // Why a transfer failed, fit for reports and logs: the address as CLinkPolicy::ForLog
    // writes it, the kind of error and the HTTP status, e.g. "https://host/a.mar:
    // ContentNotFoundError, HTTP 404". Qt's errorString() holds the whole address, query
    // and user included.
    static QString DescribeFailure(const QNetworkReply& reply);
};
