#pragma once

#include "kestwidget_export.h"

#include <QString>

#include <functional>

class QBoxLayout;
class QLabel;
class QWidget;

// What the trade-login dialogs share: their window settings, the title row of minimize
// and close buttons, and the hand-over from one dialog to the next.
namespace TradeLoginSupport {

// Runs with the outcome of a trade password: true when the back end gave a trade token.
// The opener of the first dialog sets it; every dialog of the flow hands it on, so that a
// password asked again after a rejected second factor still reaches the opener.
using FollowUp = std::function<void(bool islogin)>;

// Object names of the dialogs of a trade login under way.
constexpr const char* kPasswordWindowName = "trade_login_window";
constexpr const char* kSmsWindowName = "trade_login_sms_verify_window";
constexpr const char* kIdentityWindowName = "trade_login_assist_verify_window";
constexpr const char* kWebLoginWindowName = "trade_Weblogin_window";

// Whether the window is a dialog of a trade login under way (the ST web login included):
// while one is open, another login would open a second trade window.
KESTWIDGET_EXPORT bool IsLoginWindow(const QString& objectName);

// What a login step says when the back end accepted it without handing out a trade token.
KESTWIDGET_EXPORT QString NoTradeTokenText();

// Frameless popup with system menu and minimize button (and stay-on-top for the second
// factor), title "Kest港美股", the logo as icon, deleted when closed.
KESTWIDGET_EXPORT void SetUpWindow(QWidget* window, const char* objectName, bool stayOnTop);

// "mini" and "close" (right to left), wired to showMinimized and close.
KESTWIDGET_EXPORT QBoxLayout* MakeTitleRow(QWidget* window);

// The message label of a dialog: plain text, since the server's text is never markup.
KESTWIDGET_EXPORT QLabel* MakeMessageLabel(QWidget* window);

// On the next turn of the event loop: a new trade main window, shown.
KESTWIDGET_EXPORT void OpenTradeMainWindowLater();

// A new password dialog for the current account kind, shown and activated, its outcome
// going to the follow-up (none: nobody waits for it).
KESTWIDGET_EXPORT void OpenTradeLogin(const FollowUp& followUp);

// Statuses of a trade login that lead to a password dialog instead of a token.
constexpr double kStatusResetPassword = 1107;
constexpr double kStatusInitialPassword = 1109;

// After a reset by the brokerage (status 1107): on the next turn of the event loop the
// modal notice, then the compulsory change dialog, modally.
KESTWIDGET_EXPORT void RunCompulsoryChangeLater();

// No trade password yet (status 1109): the first-password popup without parent; a Saxo
// success clears the user's need-initial-password flag.
KESTWIDGET_EXPORT void OpenInitialPassword();

} // namespace TradeLoginSupport
