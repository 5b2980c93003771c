#pragma once

#include "kestbase_export.h"

#include <string>

// What a user reads when a call ends without an answer of the back end. The texts of the
// transport and of the framework are technical and English: they belong in the log,
// while the user is told in the client's language what went wrong.
class KESTBASE_EXPORT CFailureText
{
public:
    // A transfer that ended with this QNetworkReply::NetworkError code (non-zero).
    static std::string ForTransfer(int code);
    // A reply that arrived but could not be read.
    static std::string ForUnreadableReply();
    // A call the client refused to send.
    static std::string ForUnsentCall();
};
