#pragma once

#include "kestconfig_export.h"

#include <QString>

#include <string>

// How a password leaves this client, shared by the login and the trade calls. The password
// travels in a reversible encoding, so only the link can protect it.
class KESTCONFIG_EXPORT CPasswordTransport
{
public:
    // "localhost" or a loopback address: plain http to it never leaves the machine.
    static bool IsLoopbackHost(const QString& host);
    // Base64 of the deployment's password prefix followed by the UTF-8 password.
    static std::string Encode(const std::string& password);
};
