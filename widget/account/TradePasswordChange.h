#pragma once

#include "kestwidget_export.h"

#include "CHttpRequest.h"

#include <QString>

#include <string>

class CReqChgPwd;

// What the change-password page and the compulsory change after a reset share, and what
// every trade-password dialog does with the secrets of its requests.
namespace TradePasswordChange {

// Overwrites the secret and empties it.
KESTWIDGET_EXPORT void Forget(std::string& secret);

// Sends the request, then forgets the secrets it was given: its form already carries them,
// so a password lives in its request only while the form is built, not until the reply.
template <class... Secrets>
void SendForgetting(CHttpRequest& request, Secrets&... secrets)
{
    request.Request();
    (Forget(secrets), ...);
}

// The first failing local check of the three entries ("" when all pass). Blanks count as
// text: length and characters are the back end's to judge.
KESTWIDGET_EXPORT QString CheckEntries(const QString& oldPwd, const QString& newPwd, const QString& confirm);

// Fills the change request of the standard, global and IB accounts: both passwords, the
// current broker's login token and the stored trade token.
KESTWIDGET_EXPORT void FillChgPwd(CReqChgPwd& request, const QString& oldPwd, const QString& newPwd);

} // namespace TradePasswordChange
