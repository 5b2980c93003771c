#pragma once

#include "kestwidget_export.h"

#include <QString>

class CReqChgPwd;

// What the change-password page and the compulsory change after a reset share.
namespace TradePasswordChange {

// The first failing local check of the three entries ("" when all pass). Blanks count as
// text: length and characters are the back end's to judge.
KESTWIDGET_EXPORT QString CheckEntries(const QString& oldPwd, const QString& newPwd, const QString& confirm);

// Fills the change request of the standard, global and IB accounts: both passwords, the
// current broker's login token and the stored trade token.
KESTWIDGET_EXPORT void FillChgPwd(CReqChgPwd& request, const QString& oldPwd, const QString& newPwd);

} // namespace TradePasswordChange
