// The host program's start-up against the demo back end, in this process: each step finds
// what the steps before it set up, a closed login ends start-up without a main window, and
// an accepted login leads to the main window as the activation window.
#include "CClientStartup.h"
#include "ClientDriving.h"
#include "DemoBackEndProcess.h"

#include "CHardWareInfo.h"
#include "CLoginDlg.h"
#include "CMainWindow.h"
#include "CPathMgr.h"
#include "CQuoteCenterAPI.h"
#include "CUserMngCenter.h"
#include "VornQtQuoteDataCenter.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace {

using Step = CClientStartup::Step;
using ClientTest::DemoBackEndProcess;

// The demo back end is started once for the whole suite and shared by its tests, which pass its
// configuration folder to the start-up under test.
class StartupOrderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        backEnd = new DemoBackEndProcess;
        ASSERT_TRUE(backEnd->Start()) << backEnd->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        backEnd->Stop();
        delete backEnd;
        backEnd = nullptr;
    }

    // Static because the suite's set-up and tear-down are static functions, and gtest builds a new
    // fixture object for each test.
    static DemoBackEndProcess* backEnd;
};

DemoBackEndProcess* StartupOrderTest::backEnd = nullptr;

// What a step may rely on, checked the moment it starts.
struct StepWitness
{
    QList<Step> steps;
    // Broken conditions are collected as text instead of asserted on the spot, so a test can print
    // them together once Run() has returned.
    QStringList faults;

    void Check(Step step, const QString& configDir)
    {
        steps << step;
        auto expect = [this, step](bool holds, const char* what) {
            if (!holds)
                faults << QStringLiteral("%1: %2").arg(int(step)).arg(QLatin1String(what));
        };
        // The signal arrives as a step starts, so each case tests what earlier steps have left
        // behind. The device id, for example, is looked for at QuoteLibrary, the step after
        // DeviceId.
        switch (step) {
        case Step::Paths:
            break;
        case Step::Settings:
            expect(CPathMgr::ConfigPath() == configDir, "configuration folder is the named one");
            // The added slash keeps a sibling folder from passing: with "/tmp/a" as the
            // configuration folder, "/tmp/ab" does not start with "/tmp/a/".
            expect(CPathMgr::CacheRootPath().startsWith(configDir + '/'), "cache lies below it");
            break;
        case Step::DeviceId: {
            // Nothing of the web profile goes to the user's own data and cache folders.
            const QWebEngineProfile* web = QWebEngineProfile::defaultProfile();
            expect(web->persistentStoragePath().startsWith(configDir + '/'), "web profile lies below it");
            expect(web->cachePath().startsWith(configDir + '/'), "web cache lies below it");
            break;
        }
        case Step::QuoteLibrary:
            expect(!CHardWareInfo::GetUUID().empty(), "device id is set");
            break;
        case Step::StyleSheet: {
            const VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
            expect(center != nullptr, "quote library is running");
            // The check above records a fault but does not stop, so the pointer is tested again
            // before it is used. A null centre therefore yields two faults.
            expect(center && QString::fromStdString(center->GetConfig().historyCacheDirectory).startsWith(configDir + '/'),
                   "history cache lies below it");
            break;
        }
        case Step::Login:
            expect(!qApp->styleSheet().isEmpty(), "style sheet is applied");
            break;
        case Step::MainWindow:
            expect(!CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token.empty(), "a login is current");
            break;
        // WebPages, UpdateCheck and ActivationWindow end up here: they count for the order of
        // steps but have no condition of their own.
        default:
            break;
        }
    }
};

TEST_F(StartupOrderTest, ClosingTheLoginDialogEndsStartUpWithoutAMainWindow)
{
    CClientStartup startup(CClientOptions{backEnd->configDir()});
    StepWitness witness;
    // A functor connected without a context object is called directly in the emitting thread, so
    // the check has finished before the emitting step goes on.
    QObject::connect(&startup, &CClientStartup::StepStarted,
                     [&](Step step) { witness.Check(step, backEnd->configDir()); });
    QObject::connect(&startup, &CClientStartup::LoginDialogCreated, [](CLoginDlg* dialog) {
        // The zero timer puts off closing until an event loop runs, so it does not happen inside
        // the signal that announces the dialog. With the dialog as context, the call is dropped if
        // the dialog is deleted first.
        QTimer::singleShot(0, dialog, [dialog] { dialog->OnClose(); });
    });

    EXPECT_FALSE(startup.Run());
    EXPECT_EQ(startup.mainWindow(), nullptr);
    // The list ends at Login: neither MainWindow nor ActivationWindow may start after a closed
    // dialog.
    EXPECT_EQ(witness.steps, (QList<Step>{Step::Paths, Step::Settings, Step::WebPages, Step::DeviceId,
                                          Step::QuoteLibrary, Step::StyleSheet, Step::UpdateCheck, Step::Login}));
    EXPECT_TRUE(witness.faults.isEmpty()) << witness.faults.join('\n').toStdString();
}

TEST_F(StartupOrderTest, AnAcceptedLoginLeadsToTheMainWindow)
{
    CClientStartup startup(CClientOptions{backEnd->configDir()});
    StepWitness witness;
    QObject::connect(&startup, &CClientStartup::StepStarted,
                     [&](Step step) { witness.Check(step, backEnd->configDir()); });
    bool dialogSeen = false;
    QObject::connect(&startup, &CClientStartup::LoginDialogCreated, [&dialogSeen](CLoginDlg* dialog) {
        QTimer::singleShot(0, dialog, [dialog, &dialogSeen] {
            // Visibility is read before the login is sent, as the dialog need not stay up
            // afterwards.
            dialogSeen = dialog->isVisible();
            ClientTest::LogIn(*dialog, DemoBackEndProcess::DemoMobile(), DemoBackEndProcess::DemoPassword());
        });
    });
    // Counted rather than flagged, so that a second MainWindowShown fails the test too.
    int shown = 0;
    QObject::connect(&startup, &CClientStartup::MainWindowShown, [&shown](CMainWindow*) { ++shown; });

    ASSERT_TRUE(startup.Run());
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(witness.steps,
              (QList<Step>{Step::Paths, Step::Settings, Step::WebPages, Step::DeviceId, Step::QuoteLibrary,
                           Step::StyleSheet, Step::UpdateCheck, Step::Login, Step::MainWindow,
                           Step::ActivationWindow}));
    EXPECT_TRUE(witness.faults.isEmpty()) << witness.faults.join('\n').toStdString();
    // The lines below dereference the pointer, so a null one has to end the test here.
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(startup.mainWindow()->isVisible());
    EXPECT_EQ(CMainWindow::Instance(), startup.mainWindow());
    EXPECT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().trade_account, "8800012345");
    startup.mainWindow()->hide();
}

} // namespace
