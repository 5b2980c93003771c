#include "CBaseTextEdit.h"
#include "CPreUpdateMgr.h"
#include "CPreUpdateWnd.h"
#include "MacUpdateDialog.h"
#include "ModalAnswerer.h"
#include "UpdateWorld.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using WidgetTest::ModalAnswerer;
using WidgetTest::SeenDialog;
using WidgetTest::UpdateWorld;

namespace {

// The real decision over the real update manager; only ending the client is recorded
// instead of done.
class TestPreUpdateMgr : public CPreUpdateMgr
{
public:
    using CPreUpdateMgr::CPreUpdateMgr;
    int quits = 0;

protected:
    void QuitClient() override { ++quits; }
};

enum class Updater { Present, Missing, NotExecutable };

struct ModeCase
{
    const char* name;
    const char* mode;     // the update information's "UpdateType"; null: the check fails
    const char* version;  // the newest version it names
    Updater updater;
    const char* click;    // the prompt's button, when a prompt comes
    QStringList dialogs;  // the modal dialogs shown, in order
    bool started;         // the updater runs
    bool continues;       // the client goes on (to its login, or stays open)
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList Names(const QList<SeenDialog>& seen)
{
    QStringList names;
    for (const SeenDialog& dialog : seen)
        names << dialog.className;
    return names;
}

class UpdateModeTest : public ::testing::TestWithParam<ModeCase>
{
protected:
    void Prepare(const ModeCase& c)
    {
        world.Answer(c.mode, c.version);
        if (c.updater != Updater::Missing)
            world.InstallUpdater(c.updater == Updater::Present);
    }

    // Start-up only reports the hand-over (its host ends); from the menu the client quits.
    void ExpectOutcome(const ModeCase& c, const TestPreUpdateMgr& manager, bool continues, int quits)
    {
        if (c.started) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(world.Started()); }, 15000));
            QFile file(world.Started());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(lines, (QStringList{world.Path("cache/kest/KestUpdater"), "--install-dir", world.Path("install"),
                                          "--client-pid", QString::number(QCoreApplication::applicationPid())}));
        } else {
            QTest::qWait(300); // nothing is started
            EXPECT_FALSE(QFile::exists(world.Started()));
        }
        EXPECT_EQ(continues, c.continues);
        EXPECT_EQ(manager.quits, quits);
    }

    UpdateWorld world;
};

// At start-up: mode 1 prompts, mode 2 hands over at once; a hand-over that cannot happen
// is reported and the client goes on.
TEST_P(UpdateModeTest, AtStartUp)
{
    const ModeCase& c = GetParam();
    Prepare(c);
    ModalAnswerer answerer(c.click ? ModalAnswerer::Click(c.click) : ModalAnswerer::Answer());
    TestPreUpdateMgr manager;
    const bool continues = manager.PreUpdateBoot();

    EXPECT_EQ(Names(answerer.seen), c.dialogs);
    ExpectOutcome(c, manager, continues, 0);
    // "立即更新" asks the server once more before it hands over.
    EXPECT_EQ(world.server.requestCount(), c.click && QByteArray(c.click) == "updateBtn" ? 2 : 1);
}

const ModeCase kStartCases[] = {
    {"NoInformation", nullptr, "", Updater::Present, nullptr, {}, false, true},
    {"Automatic", "auto", "7.0.0.001", Updater::Present, nullptr, {}, false, true},
    {"PromptLater", "normal", "7.0.0.001", Updater::Present, "cancelBtn", {"CPreUpdateDialog"}, false, true},
    {"PromptNow", "normal", "7.0.0.001", Updater::Present, "updateBtn", {"CPreUpdateDialog"}, true, false},
    {"PromptNowUpdaterMissing", "normal", "7.0.0.001", Updater::Missing, "updateBtn",
     {"CPreUpdateDialog", "CMessageBox"}, false, true},
    {"Forced", "force", "7.0.0.001", Updater::Present, nullptr, {}, true, false},
    {"ForcedUpdaterMissing", "force", "7.0.0.001", Updater::Missing, nullptr, {"CMessageBox"}, false, true},
    {"ForcedUpdaterCannotStart", "force", "7.0.0.001", Updater::NotExecutable, nullptr, {"CMessageBox"}, false, true},
};
INSTANTIATE_TEST_SUITE_P(Boot, UpdateModeTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

class UpdateOnDemandTest : public UpdateModeTest
{
};

// From the menu: nothing new (no answer, or the installed version) says so whatever the mode.
TEST_P(UpdateOnDemandTest, FromTheMenu)
{
    const ModeCase& c = GetParam();
    Prepare(c);
    ModalAnswerer answerer(c.click ? ModalAnswerer::Click(c.click) : ModalAnswerer::Answer());
    UpdateWorld::Manager()->CheckUpdate();
    TestPreUpdateMgr manager(UpdateWorld::Manager());
    manager.PreUpdate();

    EXPECT_EQ(Names(answerer.seen), c.dialogs);
    ExpectOutcome(c, manager, manager.quits == 0, c.continues ? 0 : 1);
    if (!answerer.seen.isEmpty() && answerer.seen.first().className == QLatin1String("CNoUpdateDialog")) {
        EXPECT_EQ(answerer.seen.first().title, QStringLiteral("软件更新"));
        EXPECT_TRUE(answerer.seen.first().labels.contains(QStringLiteral("没有发现新版本！")));
        EXPECT_TRUE(answerer.seen.first().labels.contains(QStringLiteral("当前版本已是最新版 6.0.1.066，无需更新。")));
    }
}

const ModeCase kMenuCases[] = {
    {"CheckFailed", nullptr, "", Updater::Present, nullptr, {"CNoUpdateDialog"}, false, true},
    {"InstalledVersionForced", "force", "6.0.1.066", Updater::Present, nullptr, {"CNoUpdateDialog"}, false, true},
    {"InstalledVersionPrompt", "normal", "6.0.1.066", Updater::Present, nullptr, {"CNoUpdateDialog"}, false, true},
    {"NewerAutomatic", "auto", "7.0.0.001", Updater::Present, nullptr, {}, false, true},
    {"NewerPromptLater", "normal", "7.0.0.001", Updater::Present, "cancelBtn", {"CPreUpdateDialog"}, false, true},
    {"NewerPromptNow", "normal", "7.0.0.001", Updater::Present, "updateBtn", {"CPreUpdateDialog"}, true, false},
    {"NewerForced", "force", "7.0.0.001", Updater::Present, nullptr, {}, true, false},
    {"NewerForcedUpdaterMissing", "force", "7.0.0.001", Updater::Missing, nullptr, {"CMessageBox"}, false, true},
};
INSTANTIATE_TEST_SUITE_P(Menu, UpdateOnDemandTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The prompt names the new version, its description and the installed version.
TEST(UpdatePromptTest, ShowsBothVersionsAndTheDescription)
{
    UpdateWorld world;
    world.Answer("normal", "7.0.0.001", "修复若干问题\\n提升行情速度");
    UpdateWorld::Manager()->CheckUpdate();
    CPreUpdateWnd content;
    EXPECT_EQ(content.findChild<QLabel*>("versionLbe")->text(), QStringLiteral("发现新版本7.0.0.001"));
    EXPECT_EQ(content.findChild<CBaseTextEdit*>("descText")->toPlainText(), QStringLiteral("修复若干问题\n提升行情速度"));
    EXPECT_EQ(content.findChild<QLabel*>("tipLbe")->text(), QStringLiteral("当前版本为6.0.1.066，是否更新到新版本？"));
    EXPECT_EQ(content.findChild<QPushButton*>("updateBtn")->text(), QStringLiteral("立即更新"));
    EXPECT_EQ(content.findChild<QPushButton*>("cancelBtn")->text(), QStringLiteral("以后再说"));
}

// Without the update mode the close button only closes the dialog.
TEST(MacUpdateDialogTest, ShowsTheNewVersionAndClosesWithoutEndingTheClient)
{
    UpdateWorld world;
    world.Answer("normal", "7.0.0.001", "新版本");
    UpdateWorld::Manager()->CheckUpdate();
    MacUpdateDialog dialog;
    EXPECT_EQ(dialog.findChild<QLabel*>("version")->text(), QStringLiteral("v7.0.0.001正式版"));
    EXPECT_EQ(dialog.findChild<QLabel*>("platForm")->text(), QStringLiteral("for  Mac"));
    EXPECT_EQ(dialog.findChild<CBaseTextEdit*>("updateContent")->toPlainText(), QStringLiteral("新版本"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("updateOK")->text(), QStringLiteral("立即下载"));
    dialog.show();
    EXPECT_TRUE(dialog.findChild<QPushButton*>("miniBtn")->isHidden());
    dialog.findChild<QPushButton*>("closeBtn")->click();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
