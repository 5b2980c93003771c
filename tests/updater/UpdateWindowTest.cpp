/*
 * Tests the update window without a real update: reports go straight into its progress slot, and
 * the form's widgets are then compared with what a user should see. Whether a report of 100 means
 * success is decided by the shared update manager, so the verdict is set before each report and
 * reset between tests. Further tests follow what success and failure lead to: shortcuts written,
 * the installed client launched, or the download page opened in a browser.
 */
#include "CMessageBox.h"
#include "CUpdateDialog.h"
#include "CUpdateManager.h"
#include "CUpdateWindow.h"
#include "CUrlCfg.h"
#include "FakeXdgOpen.h"
#include "UpdateShortcuts.h"
#include "ui_UpdateWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One report fed to the window: the manager's verdict at that moment and the percent.
struct Report
{
    bool success;
    // -1 reports a failure, and values above 100 are taken like 100.
    int pos;
};

struct ProgressCase
{
    const char* name;
    std::vector<Report> reports;
    // The value after the last report. A failure leaves the bar where the progress before it had
    // put it.
    int barValue;
    bool progressShown;
    // The label keeps its last percentage even once hidden, and stays empty when no report below
    // 100 came first.
    QString label;      // progressLbe's text
    QString headline;   // versionLbe's text
    bool launchShown;
    bool downloadShown;
};

// googletest finds this function by the type of its argument and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString kUpdating = QStringLiteral("正在更新版本 ...");
const QString kSucceeded = QStringLiteral("成功更新版本 ");
const QString kFailed = QStringLiteral("更新失败");

// A window built but not started, with its per-user folders in a temporary home, so the
// success sequence's shortcuts land there.
class UpdateWindowProgress : public ::testing::TestWithParam<ProgressCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The folders are redirected before the window exists, so that nothing it writes can reach
        // the real home.
        for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(var, m_home.path().toUtf8());
        CUpdateManager::GetInstance()->Reset();
        UpdateHandOver::Target target;
        target.installDir = m_home.path();
        target.clientPid = 2;
        m_window.emplace(target, nullptr, CUpdateWindow::StartMode::Prepared);
    }
    void TearDown() override
    {
        // The window goes before the manager is reset and, at the end of the fixture, before its
        // temporary home is removed.
        m_window.reset();
        CUpdateManager::GetInstance()->Reset();
    }

    QTemporaryDir m_home;
    std::optional<CUpdateWindow> m_window;
};

TEST_P(UpdateWindowProgress, ShowsTheReportsInOrder)
{
    const ProgressCase& c = GetParam();
    Ui::UpdateWindow* ui = m_window->form();
    // No case expects 24 at the end, so the later check of the bar cannot pass on one that no
    // report has moved.
    EXPECT_EQ(ui->progressBar->value(), 24);
    for (const Report& r : c.reports) {
        CUpdateManager::GetInstance()->SetUpdateResult(r.success);
        // The text must not show up anywhere: the label is expected to hold the percentage only.
        m_window->SltUpdateProgress(QStringLiteral("ignored"), r.pos);
    }
    EXPECT_EQ(ui->progressBar->value(), c.barValue);
    // The window is never shown, so isVisible() would be false for every widget. isVisibleTo()
    // tells whether the widget would appear if the window did.
    EXPECT_EQ(ui->progressBar->isVisibleTo(m_window.operator->()), c.progressShown);
    EXPECT_EQ(ui->progressLbe->isVisibleTo(m_window.operator->()), c.progressShown);
    EXPECT_EQ(ui->progressLbe->text(), c.label);
    EXPECT_EQ(ui->versionLbe->text(), c.headline);
    EXPECT_EQ(ui->launchBtn->isVisibleTo(m_window.operator->()), c.launchShown);
    EXPECT_EQ(ui->downloadBtn->isVisibleTo(m_window.operator->()), c.downloadShown);
    if (c.downloadShown) {
        EXPECT_TRUE(ui->descText->toPlainText().startsWith(QStringLiteral("请去官网下载: ")));
    }
}

// In "Done", 40 sets bar and label, then 100 with a true verdict fills the bar, hides both and
// offers the launch button, while the hidden label still reads 40%. In "CancelledIsNoSuccess" the
// same 100 with a false verdict is a failure and the bar stays at 70. "NeverBack" drops the 30
// that follows 60, and once success is shown neither -1 nor a lower value changes anything. The
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateWindowProgress,
    ::testing::Values(
        ProgressCase{"Zero", {{false, 0}}, 0, true, QStringLiteral("0%"), kUpdating, false, false},
        ProgressCase{"Half", {{false, 50}}, 50, true, QStringLiteral("50%"), kUpdating, false, false},
        ProgressCase{"AlmostDone", {{false, 99}}, 99, true, QStringLiteral("99%"), kUpdating, false, false},
        ProgressCase{"Done", {{false, 40}, {true, 100}}, 100, false, QStringLiteral("40%"), kSucceeded, true, false},
        ProgressCase{"Beyond", {{true, 250}}, 100, false, QString(), kSucceeded, true, false},
        ProgressCase{"FailBeforeSuccess", {{false, 10}, {false, -1}}, 10, false, QStringLiteral("10%"), kFailed,
                     false, true},
        ProgressCase{"FailAfterSuccess", {{true, 100}, {true, -1}}, 100, false, QString(), kSucceeded, true, false},
        ProgressCase{"NeverBack", {{false, 60}, {false, 30}}, 60, true, QStringLiteral("60%"), kUpdating, false,
                     false},
        ProgressCase{"CancelledIsNoSuccess", {{false, 70}, {false, 100}}, 70, false, QStringLiteral("70%"), kFailed,
                     false, true},
        ProgressCase{"LowerAfterSuccess", {{true, 100}, {true, 50}}, 100, false, QString(), kSucceeded, true,
                     false}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// Both folders exist; an entry already on the desktop stays as it is.
TEST_F(UpdateWindowProgress, SuccessWritesOnlyMissingShortcuts)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UpdateShortcuts::MenuEntryPath()).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UpdateShortcuts::DesktopEntryPath()).path()));
    QFile existing(UpdateShortcuts::DesktopEntryPath());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Text that no real entry would hold, so a rewritten file is noticed.
    existing.write("kept");
    existing.close();

    CUpdateManager::GetInstance()->SetUpdateResult(true);
    m_window->SltUpdateProgress(QString(), 100);

    QFile desktop(UpdateShortcuts::DesktopEntryPath());
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    EXPECT_EQ(desktop.readAll(), QByteArray("kept"));
    QFile menu(UpdateShortcuts::MenuEntryPath());
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QByteArray text = menu.readAll();
    // The line breaks on both sides pin the whole line, so an argument added after the quoted path
    // would fail the check.
    EXPECT_TRUE(text.contains("\nExec=\"" + QFile::encodeName(m_home.path()) + "/KestClient\"\n")) << text.constData();
}

TEST_F(UpdateWindowProgress, LaunchButtonStartsTheInstalledClient)
{
    // A stand-in client in an installation whose path a shell would split: it records
    // its arguments and working folder, so a quoted command line would show.
    QTemporaryDir installParent;
    ASSERT_TRUE(installParent.isValid());
    const QString installDir = installParent.path() + QStringLiteral("/kest app; $x");
    ASSERT_TRUE(QDir().mkpath(installDir));
    const QString marker = m_home.path() + QStringLiteral("/started");
    QFile client(installDir + QStringLiteral("/KestClient"));
    ASSERT_TRUE(client.open(QIODevice::WriteOnly));
    // The script writes its argument count and its working folder, so a direct start inside the
    // installation gives "0:" and that folder. The marker's path stands in single quotes to be
    // taken literally by the shell.
    client.write("#!/bin/sh\necho \"$#:$(pwd)\" > '" + QFile::encodeName(marker) + "'\n");
    client.close();
    ASSERT_TRUE(client.setPermissions(client.permissions() | QFileDevice::ExeOwner));

    UpdateHandOver::Target target;
    target.installDir = installDir;
    target.clientPid = 2;
    // emplace() destroys the fixture's window and builds another, because the installation folder
    // is handed over at construction.
    m_window.emplace(target, nullptr, CUpdateWindow::StartMode::Prepared);
    CUpdateManager::GetInstance()->SetUpdateResult(true);
    m_window->SltUpdateProgress(QString(), 100);
    ASSERT_TRUE(m_window->form()->launchBtn->isVisibleTo(&*m_window));

    QTest::mouseClick(m_window->form()->launchBtn, Qt::LeftButton);
    // The shell creates the marker before echo writes to it, so the wait is for content and not
    // for the file's existence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The temporary path may lead through a symbolic link, so the resolved folder is compared.
    // trimmed() drops the line break that echo adds.
    EXPECT_EQ(written.readAll().trimmed(), "0:" + QFile::encodeName(QDir(installDir).canonicalPath()));
}

TEST(UpdateShortcutsTest, ExecCannotAddArguments)
{
    const QByteArray text = UpdateShortcuts::EntryText(QStringLiteral("/opt/a b/\"x\" $HOME %f\\/KestClient"));
    // Escaping happens in two layers: a backslash goes before each quote, dollar sign and
    // backslash inside the quoted argument, and then every backslash is doubled for the entry's
    // string value. A quote thus gets two backslashes before it, a single backslash becomes four,
    // and %f becomes %%f so that it is not read as a field code.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/a b/\\\\\"x\\\\\" \\\\$HOME %%f\\\\\\\\/KestClient\"\n"))
        << text.constData();
}

TEST(UpdateWindowStart, InvalidHandOverShowsFailure)
{
    CUpdateManager::GetInstance()->Reset();
    // Without a target the window shows the failure from its constructor on, with no report
    // needed.
    CUpdateWindow window(std::nullopt);
    EXPECT_EQ(window.form()->versionLbe->text(), kFailed);
    EXPECT_TRUE(window.form()->downloadBtn->isVisibleTo(&window));
    EXPECT_FALSE(window.form()->progressBar->isVisibleTo(&window));
}

// The download button hands the download page to the system browser: the updater ends once a
// browser has it; when nothing opens, the user is told where to download and the window stays.
TEST(UpdateWindowDownload, TheUpdaterEndsOnlyOnceABrowserHasThePage)
{
    const QString page = QStringLiteral("https://www.kest.example/download?from=updater");
    const QString notOpened = QStringLiteral("未能打开浏览器，请在浏览器中访问：\n") + page;
    constexpr int kQuit = 0;   // what quit() ends the application's loop with
    constexpr int kStayed = 1; // the window still stands, its button usable again
    const struct
    {
        const char* name;
        std::optional<int> xdgOpenExit; // none: no xdg-open on PATH
        int loopEnd;
        QStringList told;
    } cases[] = {
        {"a browser takes it", 0, kQuit, {}},
        {"xdg-open finds no browser", 3, kStayed, {notOpened}},
        {"no xdg-open", std::nullopt, kStayed, {notOpened}},
    };
    // The configuration must hold the page before a button is clicked, as both the browser call
    // and the message are checked against it.
    CUrlCfg::GetInstance()->LoadCfgFromData("{\"download\": \"" + page.toUtf8() + "\"}");
    CUpdateManager::GetInstance()->Reset();
    // The window opens its message box itself, so the test looks for it among the top-level
    // widgets. Hidden boxes are skipped.
    const auto shownBoxes = [] {
        QList<CMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CMessageBox*>(widget); box && box->isVisible())
                boxes << box;
        return boxes;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KestTest::FakeXdgOpen opener(c.xdgOpenExit);
        CUpdateWindow window(std::nullopt); // a failed update offers the download
        window.show();
        // The click is queued with a zero timer so that it happens inside exec(): a quit() called
        // before the loop runs would not end it.
        QPushButton* download = window.form()->downloadBtn;
        // The application's own loop, as the program runs it: only quit() ends it with 0.
        QTimer::singleShot(0, download, [download] { QTest::mouseClick(download, Qt::LeftButton); });
        // Polls for the outcome in which the updater stays. The box alone is not enough: the
        // button must also be enabled again before the loop is ended with kStayed.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!shownBoxes().isEmpty() && download->isEnabled())
                QCoreApplication::exit(kStayed);
        });
        watch.start(20);
        // The deadline ends the loop with -1, which matches neither expected result. With the
        // watch timer as context it is dropped at the end of the case and cannot stop the loop of
        // the next one.
        QTimer::singleShot(10000, &watch, [] { QCoreApplication::exit(-1); });
        EXPECT_EQ(QApplication::exec(), c.loopEnd);
        QStringList told;
        // The boxes are read before they are closed, and closed so that the next case finds only
        // its own.
        for (CMessageBox* box : shownBoxes()) {
            told << box->findChild<QLabel*>(QStringLiteral("content"))->text();
            box->close();
        }
        EXPECT_EQ(told, c.told);
        // An xdg-open that fails with 3 has still been given the page, so only the case without
        // the program expects an empty list.
        EXPECT_EQ(opener.Opened(), c.xdgOpenExit ? QStringList{page} : QStringList());
        EXPECT_TRUE(window.isVisible());
    }
}

} // namespace
