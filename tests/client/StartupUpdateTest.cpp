// The host program's update step, in this process, against a loopback update server and a
// fixture installation whose updater records how it was started.
#include "CClientStartup.h"

#include "CLoginDlg.h"
#include "ModalAnswerer.h"
#include "UpdateWorld.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Step = CClientStartup::Step;
using WidgetTest::ModalAnswerer;
using WidgetTest::UpdateWorld;

QList<Step> RunStartUp(UpdateWorld& world, bool* result)
{
    CClientStartup startup(CClientOptions{world.Path("prog")});
    QList<Step> steps;
    QObject::connect(&startup, &CClientStartup::StepStarted, [&](Step step) { steps << step; });
    QObject::connect(&startup, &CClientStartup::LoginDialogCreated, [](CLoginDlg* dialog) {
        QTimer::singleShot(0, dialog, [dialog] { dialog->OnClose(); });
    });
    *result = startup.Run();
    return steps;
}

const QList<Step> kUpToTheCheck{Step::Paths,        Step::Settings,   Step::WebPages,   Step::DeviceId,
                                Step::QuoteLibrary, Step::StyleSheet, Step::UpdateCheck};

// A forced update hands over to the updater and ends start-up before the login.
TEST(StartupUpdateTest, AForcedUpdateEndsStartUpBeforeTheLogin)
{
    UpdateWorld world;
    world.Answer("force");
    world.InstallUpdater();
    bool result = true;
    EXPECT_EQ(RunStartUp(world, &result), kUpToTheCheck);
    EXPECT_FALSE(result);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(world.Started()); }, 15000));
    QFile file(world.Started());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{world.Path("cache/kest/KestUpdater"), "--install-dir", world.Path("install"), "--client-pid",
                           QString::number(QCoreApplication::applicationPid())}));
}

// A prompt put off, and a forced update whose updater is missing, go on to the login.
TEST(StartupUpdateTest, APromptPutOffOrAFailedHandOverGoesOnToTheLogin)
{
    for (const char* mode : {"normal", "force"}) {
        SCOPED_TRACE(mode);
        UpdateWorld world;
        world.Answer(mode);
        ModalAnswerer answerer(ModalAnswerer::Click("cancelBtn"));
        bool result = true;
        QList<Step> expected = kUpToTheCheck;
        expected << Step::Login;
        EXPECT_EQ(RunStartUp(world, &result), expected);
        ASSERT_FALSE(answerer.seen.isEmpty());
        EXPECT_EQ(answerer.seen.first().className,
                  QByteArray(mode) == "normal" ? QStringLiteral("CPreUpdateDialog") : QStringLiteral("CMessageBox"));
        EXPECT_FALSE(QFile::exists(world.Started()));
    }
}

} // namespace
