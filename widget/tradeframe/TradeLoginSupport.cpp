/*
 * Gives the dialogs of a trade login their common look and the steps that lead from one to the
 * next. A dialog is set up by SetUpWindow, which also gives it the name IsLoginWindow later
 * recognises. The openers either show a window at once or put it off to the next turn of the event
 * loop.
 */
#include "TradeLoginSupport.h"

#include "CTradeHandicapWindow.h"
#include "CTradeLogin.h"
#include "CTradeMainWindow.h"
#include "CUserMngCenter.h"
#include "PopupWindow.h"
#include "ResetPwdDlg.h"
#include "SetInitialTradePassword.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace TradeLoginSupport {

bool IsLoginWindow(const QString& objectName)
{
    // The comparison is exact and case-sensitive, so a new login dialog counts only once its name
    // is added to this list.
    for (const char* name : {kPasswordWindowName, kSmsWindowName, kIdentityWindowName, kWebLoginWindowName})
        if (objectName == QLatin1String(name))
            return true;
    return false;
}

QString NoTradeTokenText()
{
    return QStringLiteral("交易登录未取得交易凭证，请重试");
}

void SetUpWindow(QWidget* window, const char* objectName, bool stayOnTop)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // This replaces all earlier flags and hides a window already visible, so the set-up belongs
    // before show().
    window->setWindowFlags(flags);
    window->setObjectName(QLatin1String(objectName));
    window->setWindowTitle(QStringLiteral("Kest港美股"));
    window->setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    // The window must come from new, and a pointer to it is dead some time after it closes.
    window->setAttribute(Qt::WA_DeleteOnClose);
}

QBoxLayout* MakeTitleRow(QWidget* window)
{
    // The row has no parent yet; it belongs to the caller until it is added to a layout. The
    // buttons already belong to the window.
    auto* row = new QHBoxLayout;
    // Items run from the right edge: close comes first and sits outermost, mini is to its left,
    // and the stretch fills the rest.
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* close = new QPushButton(window);
    close->setObjectName(QStringLiteral("close"));
    auto* mini = new QPushButton(window);
    mini->setObjectName(QStringLiteral("mini"));
    for (QPushButton* button : {close, mini}) {
        button->setProperty("systemMode", QStringLiteral("WIN"));
        // A click on a title button leaves the keyboard focus in the input field.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    }
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    QObject::connect(mini, &QPushButton::clicked, window, &QWidget::showMinimized);
    row->addStretch();
    return row;
}

QLabel* MakeMessageLabel(QWidget* window)
{
    auto* label = new QLabel(window);
    label->setObjectName(QStringLiteral("loginMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void OpenTradeMainWindowLater()
{
    // The zero timer fires after the current handler has returned, so the calling dialog can
    // finish closing first.
    QTimer::singleShot(0, [] { (new CTradeMainWindow)->show(); });
}

void OpenTradeLogin(const FollowUp& followUp)
{
    // The trade page takes its handicap panel from here on, already filled with the trade
    // instrument's quotes.
    CTradeHandicapWindow::GetInstance();
    auto* login = new CTradeLogin(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type, nullptr);
    // Set before the dialog is shown, so that no outcome can arrive without its receiver.
    login->SetFollowUp(followUp);
    login->raise();
    login->show();
    login->activateWindow();
}

void RunCompulsoryChangeLater()
{
    QTimer::singleShot(0, [] {
        PopupWindow notice;
        notice.setObjectName(QStringLiteral("ResetPwdNotice"));
        notice.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowStaysOnTopHint);
        notice.SetTitleWnd(QStringLiteral("温馨提示"));
        auto* layout = new QVBoxLayout(notice.getMidWidget());
        layout->setAlignment(Qt::AlignCenter);
        layout->setContentsMargins(50, 46, 50, 63);
        layout->setSpacing(10);
        for (const QString& text : {QStringLiteral("为了您的账户安全,"), QStringLiteral("重置密码后首次交易登录，需要先修改密码!")}) {
            auto* label = new QLabel(text, notice.getMidWidget());
            label->setObjectName(QStringLiteral("mainText"));
            layout->addWidget(label);
        }
        // Blocks until the notice is closed. Its result is not read, so the change dialog follows
        // however the notice was dismissed.
        notice.exec();

        ResetPwdDlg change;
        change.exec();
    });
}

void OpenInitialPassword()
{
    auto* popup = new SetInitialTradePassword(nullptr);
    QObject::connect(popup, &SetInitialTradePassword::Signal_Init_ST_PWD_Success,
                     [] { CUserMngCenter::GetInstance()->SetNeedInitPwd(false); });
    popup->show();
    popup->raise();
    popup->activateWindow();
}

} // namespace TradeLoginSupport
