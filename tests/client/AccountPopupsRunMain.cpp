// Runs the client program against the demo back end on a real X display and follows the
// trade button to the account popups, as a user would:
//   st          the second demo user logs in with the ST account: the pay-in tips, then
//               "登录盛宝账户" and the first-login steps;
//   no-account  the demo user without a trade account: the account-opening status, then
//               "立即开户" and the demo's account-opening page in its web popup.
// Pictures go to <build>/screenshots/client/; exit code 0 when everything happened.
#include "AccountEstablishStatus.h"
#include "CClientStartup.h"
#include "CAccountItem.h"
#include "CLoginDlg.h"
#include "CMainWindow.h"
#include "CPopupWndCenter.h"
#include "CSelectTradeWindow.h"
#include "CTradeSTCashInLoin.h"
#include "CWebPopUp.h"
#include "CWebView.h"
#include "ClientDriving.h"
#include "DemoBackEndProcess.h"
#include "PictureCheck.h"
#include "QtSingleApplication.h"
#include "Screenshot.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using ClientTest::DemoBackEndProcess;

constexpr int kDeadlineMs = 120000;

void Fail(const QString& why)
{
    std::fprintf(stderr, "KestClientAccountPopupsRun: %s\n", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(1);
}

using ClientTest::Poll;

// The picture of what the screen shows of the window: a web page is drawn by the web
// engine's own surface, which a widget grab leaves out.
void Save(QWidget* window, const char* name)
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QImage picture =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (!KestTest::IsNotBlank(picture))
        Fail(QStringLiteral("the picture %1 is blank").arg(QLatin1String(name)));
    if (KestTest::SaveScreenshot(picture, QStringLiteral("client"), QLatin1String(name)).isEmpty())
        Fail(QStringLiteral("a screenshot could not be written"));
}

template <class Window>
Window* VisibleWindow(const QString& objectName = QString())
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window*>(widget);
        if (window && window->isVisible() && (objectName.isEmpty() || window->objectName() == objectName))
            return window;
    }
    return nullptr;
}

void Require(bool condition, const char* what)
{
    if (!condition)
        Fail(QLatin1String(what));
}

void Quit(CMainWindow* window)
{
    // Closing the main window without a tray quits the program with code 0.
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(10000, [] { Fail(QStringLiteral("closing the main window did not end the program")); });
}

// The ST account: pay-in tips, their login button, the first-login steps.
void FollowSaxo(CMainWindow* main)
{
    main->findChild<QPushButton*>(QStringLiteral("TradeBtn"))->click();
    Poll(main, [main] {
        auto* tips = VisibleWindow<QDialog>(QStringLiteral("trade_ST_CashIn"));
        if (!tips)
            return false;
        Require(KestTest::ShowsText(tips, QStringLiteral("如有疑问，请联系客服：+852 3000 0000")), "the service number");
        Require(tips->findChildren<QLabel*>(QStringLiteral("value")).size() == 2, "two remittance rows");
        Save(tips, "st-pay-in-tips");
        tips->findChild<QPushButton*>(QStringLiteral("loginBtn"))->click();
        Poll(main, [main] {
            auto* steps = VisibleWindow<CTradeSTCashInLoin>();
            if (!steps)
                return false;
            Require(KestTest::ShowsText(steps, QStringLiteral("S6600012345")), "the account ID");
            Save(steps, "st-first-login");
            steps->close();
            Quit(main);
            return true;
        });
        return true;
    });
}

// No trade account: the account-opening status, then its page.
void FollowAccountOpening(CMainWindow* main)
{
    main->findChild<QPushButton*>(QStringLiteral("TradeBtn"))->click();
    Poll(main, [main] {
        auto* status = VisibleWindow<AccountEstablishStatus>();
        if (!status)
            return false;
        Require(status->openStatus() == 1, "the application step");
        Require(!status->openUrl().isEmpty(), "the account-opening address");
        Save(status, "account-opening-status");
        status->findChild<QPushButton*>(QStringLiteral("sureBtn"))->click();
        Poll(main, [main] {
            auto* web = qobject_cast<CWebPopUp*>(CPopupWndCenter::GetInstance()->GetWnd(AccountEstablishStatus::kWebPopupId));
            if (!web || !web->isVisible())
                return false;
            auto* view = web->findChild<CWebView*>();
            if (!view || view->title() != QStringLiteral("Kest交易开户"))
                return false;
            // The engine has the page; give it a moment to draw.
            QTimer::singleShot(1500, main, [main, web] {
                Save(web, "account-opening-page");
                web->close();
                Quit(main);
            });
            return true;
        });
        return true;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QtSingleApplication app(QStringLiteral("KestClientAccountPopupsRun"), argc, argv);
    const QStringList arguments = app.arguments();
    const bool saxo = arguments.contains(QStringLiteral("st"));
    if (!saxo && !arguments.contains(QStringLiteral("no-account")))
        Fail(QStringLiteral("usage: KestClientAccountPopupsRun st|no-account"));
    if (app.otherInstanceRunning())
        Fail(QStringLiteral("another run holds the single-instance lock"));
    QTimer::singleShot(kDeadlineMs, [] { Fail(QStringLiteral("the popups did not come in time")); });

    DemoBackEndProcess backEnd;
    if (!backEnd.Start())
        Fail(backEnd.error());
    CClientOptions options;
    backEnd.RemoveFolderAtExit();
    options.configDir = backEnd.configDir();

    CClientStartup startup(options);
    QObject::connect(&startup, &CClientStartup::LoginDialogCreated, [saxo](CLoginDlg* dialog) {
        Poll(dialog, [dialog, saxo] {
            if (!dialog->isVisible())
                return false;
            ClientTest::LogIn(*dialog, saxo ? QStringLiteral("13800138001") : QStringLiteral("13800138005"),
                              DemoBackEndProcess::DemoPassword());
            if (saxo)
                Poll(dialog, [dialog] {
                    auto* choice = dialog->findChild<CSelectTradeWindow*>();
                    if (!choice || !choice->isVisible() || !choice->Item(3))
                        return false;
                    QTest::mouseClick(choice->Item(3), Qt::LeftButton);
                    choice->findChild<QPushButton*>(QStringLiteral("confirmBtn"))->click();
                    return true;
                });
            return true;
        });
    });
    QObject::connect(&startup, &CClientStartup::MainWindowShown, [saxo](CMainWindow* window) {
        // Let the main window settle before the trade button.
        QTimer::singleShot(1000, window, [window, saxo] {
            if (saxo)
                FollowSaxo(window);
            else
                FollowAccountOpening(window);
        });
    });
    if (!startup.Run())
        Fail(QStringLiteral("start-up ended before the main window"));
    return app.exec();
}
