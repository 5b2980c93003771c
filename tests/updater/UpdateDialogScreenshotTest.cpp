/*
 * Feeds progress reports by hand to the update dialog's window and saves a picture of it while
 * updating, after success and after failure. The verdict lives in the shared update manager, so it
 * is reset around each dialog.
 */
#include "CStyleSheet.h"
#include "CUpdateDialog.h"
#include "CUpdateManager.h"
#include "Screenshot.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The dialog's three states, styled with the default skin, for review by eye.
TEST(UpdateDialogScreenshots, ThreeStates)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(var, home.path().toUtf8());
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    CUpdateManager* manager = CUpdateManager::GetInstance();
    manager->Reset();

    UpdateHandOver::Target target;
    target.installDir = home.path();
    target.clientPid = 2;
    {
        CUpdateDialog dialog(target, nullptr, CUpdateWindow::StartMode::Prepared);
        dialog.show();
        dialog.updateWindow()->SltUpdateProgress(QString(), 42);
        // Lets pending layout and paint events run, so the picture shows the report just given.
        QApplication::processEvents();
        KestTest::SaveScreenshot(&dialog, QStringLiteral("updater"), QStringLiteral("updating"));
        // The verdict must be set before the report of 100, which without it would show a failure.
        manager->SetUpdateResult(true);
        dialog.updateWindow()->SltUpdateProgress(QString(), 100);
        QApplication::processEvents();
        KestTest::SaveScreenshot(&dialog, QStringLiteral("updater"), QStringLiteral("succeeded"));
    }
    manager->Reset();
    {
        // A fresh dialog is needed, because a window that has shown success keeps showing it when
        // a failure is reported later.
        CUpdateDialog dialog(target, nullptr, CUpdateWindow::StartMode::Prepared);
        dialog.show();
        dialog.updateWindow()->SltUpdateProgress(QString(), -1);
        QApplication::processEvents();
        KestTest::SaveScreenshot(&dialog, QStringLiteral("updater"), QStringLiteral("failed"));
    }
    manager->Reset();
}

} // namespace
