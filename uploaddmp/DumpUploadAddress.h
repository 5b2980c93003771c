#pragma once

#include <QString>

class QUrl;

// Where a crash dump may go. A dump holds whatever the crashed client had in memory,
// login and trade tokens included, so it travels only over verified TLS; plain http is
// left for a server on this machine.
namespace DumpUploadAddress {

bool IsAllowed(const QUrl& url);
// The address as it may be logged: without user information, query or fragment.
QString ForLog(const QUrl& url);

} // namespace DumpUploadAddress
