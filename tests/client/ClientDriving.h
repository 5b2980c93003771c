#pragma once

#include <QString>

#include <functional>

class QObject;

class CLoginDlg;
class CMainWindow;

namespace ClientTest {

// Types the account and the password into the login dialog as a user does and clicks
// the login button.
void LogIn(CLoginDlg& dialog, const QString& mobile, const QString& password);

// The texts of the status bar's three index values ("" when empty).
QStringList StatusBarValues(const CMainWindow& window);
// The names of the status bar's indices that show a price now.
QStringList StatusBarPricedNames(const CMainWindow& window);
// True when one of them shows a price.
bool ShowsPrice(const QStringList& values);

// Calls check every periodMs, on the context's thread, until it returns true.
void Poll(QObject* context, std::function<bool()> check, int periodMs = 50);

} // namespace ClientTest
