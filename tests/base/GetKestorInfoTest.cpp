/*
 * Exercises CGetKestorInfo through two kinds of file: the ini file in the program directory that
 * supplies the version and day texts, and the desktop entry that switches autostart on or off.
 * CPathMgr::Init decides which directories are used, so it runs before Reload or any switching,
 * and CPathMgr::Reset clears that shared state again. The files live in temporary directories, and
 * XDG_CONFIG_HOME or HOME is redirected so that autostart tests write there and not into the
 * user's own configuration. Parameterised cases cover the file contents, while plain tests cover
 * sequences such as on, on, off, off.
 */
#include "CGetKestorInfo.h"
#include "CPathMgr.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Parent directories are created first because QFile::open does not create them. WriteOnly
// truncates, so old content is replaced. A failed ASSERT returns from this helper but not from the
// calling test, which goes on with the failure recorded.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file and an empty one both give an empty array, so tests that must tell them apart
// also ask QFile::exists.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    // The old state is captured in the initialiser list, before the body changes the variable. An
    // absent value unsets the variable, which differs from setting it to empty text. The name is
    // kept as a pointer, so it must outlive the object; string literals do.
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so m_had
    // decides whether to restore or to unset.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// ---- version file ---------------------------------------------------------

struct VersionCase
{
    // Becomes the suffix of the test name, so it must be unique in the suite and use characters
    // that GoogleTest accepts there.
    const char* name;
    std::optional<QByteArray> ini; // no file when absent
    std::string version;
    std::string day; // empty: the local date when the file is read
};

// GoogleTest finds this through argument-dependent lookup and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionFileTest : public ::testing::TestWithParam<VersionCase>
{
protected:
    // Clears the paths before m_dir is destroyed, so no later test sees a directory that has been
    // deleted.
    void TearDown() override { CPathMgr::Reset(); }
    QTemporaryDir m_dir;
};

TEST_P(VersionFileTest, GivesTheFileValuesOrTheDefaults)
{
    const QString program = m_dir.filePath(QStringLiteral("prog"));
    // Created even when the case has no ini, so NoFile tests a missing file and not a missing
    // directory.
    QDir().mkpath(program);
    if (GetParam().ini)
        WriteFile(program + QStringLiteral("/KestappCon.ini"), *GetParam().ini);
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), program);

    // The date is taken on both sides of Reload so that a run across midnight still passes: the
    // default day must match one of the two.
    const QString before = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    CGetKestorInfo* info = CGetKestorInfo::GetInstance();
    info->Reload();
    const QString after = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    EXPECT_EQ(info->Getm_version(), GetParam().version);
    if (GetParam().day.empty()) {
        const QString day = QString::fromStdString(info->Getm_daytime());
        EXPECT_TRUE(day == before || day == after) << day.toStdString();
    } else {
        EXPECT_EQ(info->Getm_daytime(), GetParam().day);
    }
    // The file is only read, never written or created.
    EXPECT_EQ(QFile::exists(program + QStringLiteral("/KestappCon.ini")), GetParam().ini.has_value());
    if (GetParam().ini) {
        // Comparing raw bytes also shows that line endings survive, for instance the CRLF pairs of
        // WrittenOnWindows.
        EXPECT_EQ(ReadFile(program + QStringLiteral("/KestappCon.ini")), *GetParam().ini);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, VersionFileTest,
    ::testing::Values(
        VersionCase{"NoFile", std::nullopt, "6.0.1.066", ""},
        VersionCase{"BothGiven", QByteArray("[version]\nver=6.2.0.101\n[daytime]\nday=2024-03-05\n"),
                    "6.2.0.101", "2024-03-05"},
        VersionCase{"WrittenOnWindows", QByteArray("[daytime]\r\nday=2023-12-31\r\n\r\n[version]\r\nver=6.1.3.007\r\n"),
                    "6.1.3.007", "2023-12-31"},
        VersionCase{"EmptyValues", QByteArray("[version]\nver=\n[daytime]\nday=\n"), "6.0.1.066", ""},
        VersionCase{"OnlyVersion", QByteArray("[version]\nver=7.0.0.001\n"), "7.0.0.001", ""},
        VersionCase{"KeysInOtherGroups", QByteArray("[General]\nver=1.0\nday=2000-01-01\n"), "6.0.1.066", ""},
        VersionCase{"NotAnIniFile", QByteArray("\x00\xff\xfe garbage", 12), "6.0.1.066", ""}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(VersionFile, BeforeInitTheProgramDirectoryOfTheRunningProgramIsUsed)
{
    // Clears paths left by earlier tests, so that Reload has to work out the directory without
    // Init.
    CPathMgr::Reset();
    CGetKestorInfo* info = CGetKestorInfo::GetInstance();
    info->Reload();
    // The test program ships no version file.
    EXPECT_EQ(info->Getm_version(), "6.0.1.066");
}

TEST(VersionFile, CopiesCarryBothTexts)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("KestappCon.ini")), "[version]\nver=6.3.0.001\n[daytime]\nday=2025-01-02\n");
    CPathMgr::Init(dir.filePath(QStringLiteral("home")), dir.path());
    CGetKestorInfo::GetInstance()->Reload();
    // The copy is taken while the file values are loaded. The instance is then reloaded without
    // those paths, so a copy that still shared its texts with the instance would show the defaults
    // here.
    const CGetKestorInfo copy(*CGetKestorInfo::GetInstance());
    CPathMgr::Reset();
    CGetKestorInfo::GetInstance()->Reload();

    EXPECT_EQ(copy.Getm_version(), "6.3.0.001");
    EXPECT_EQ(copy.Getm_daytime(), "2025-01-02");
}

// ---- autostart ------------------------------------------------------------

class AutostartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Neither directory is created: the entry needs just the text of the program path, and the
        // client does not have to exist for autostart to be switched on.
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("Apps/Client")));
    }
    void TearDown() override { CPathMgr::Reset(); }

    QString EntryPath() const { return m_dir.filePath(QStringLiteral("xdg/autostart/KESTAPP.desktop")); }

    QTemporaryDir m_dir;
    // Declared after m_dir because its initialiser uses that directory. Destruction runs in
    // reverse, so the variable is restored before the directory is removed.
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg")).toUtf8()};
};

TEST_F(AutostartTest, OnOffRoundTrip)
{
    CGetKestorInfo* info = CGetKestorInfo::GetInstance();
    // The temporary directory starts without an entry, and a missing entry means off.
    EXPECT_FALSE(info->getisPowerOn());

    info->setKestorPowerOn();
    EXPECT_TRUE(info->getisPowerOn());
    const QByteArray entry = ReadFile(EntryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nType=Application\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nName=KESTAPP\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=\"" + m_dir.filePath(QStringLiteral("Apps/Client/KestClient")).toUtf8() + "\"\n"))
        << entry.toStdString();

    // Switching on twice leaves one entry that still starts the client.
    info->setKestorPowerOn();
    EXPECT_TRUE(info->getisPowerOn());

    info->setKestorPowerOff();
    EXPECT_FALSE(info->getisPowerOn());
    EXPECT_FALSE(QFile::exists(EntryPath()));

    // Switching off again, with the entry already gone, must leave the state off.
    info->setKestorPowerOff();
    EXPECT_FALSE(info->getisPowerOn());
}

struct ExecCase
{
    const char* name;
    const char* programDir; // relative to the test directory
    const char* exec;       // expected Exec value, with @ standing for the test directory
};

void PrintTo(const ExecCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutostartExecTest : public AutostartTest, public ::testing::WithParamInterface<ExecCase>
{
};

TEST_P(AutostartExecTest, QuotesTheProgramPathSoItStaysOneArgument)
{
    // Replaces the program directory chosen in SetUp, while the entry still goes to the fixture's
    // XDG directory.
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QString::fromUtf8(GetParam().programDir)));
    CGetKestorInfo::GetInstance()->setKestorPowerOn();

    // The line breaks on both sides pin the whole line, so extra text after the closing quote
    // would fail the match. Each @ becomes the test directory, so a programDir containing @ could
    // not be expressed here.
    QByteArray expected = QByteArray("\nExec=") + GetParam().exec + "\n";
    expected.replace('@', m_dir.path().toUtf8());
    const QByteArray entry = ReadFile(EntryPath());
    EXPECT_TRUE(entry.contains(expected)) << entry.toStdString();
    EXPECT_TRUE(CGetKestorInfo::GetInstance()->getisPowerOn());
}

// Two layers of escaping add up. Quoting an argument puts a backslash before a double quote,
// dollar sign, backtick or backslash, and the string rules of desktop entries then double each
// backslash. So one quote in the path gains two backslashes, and one backslash becomes four. A
// percent sign is doubled, because %u would otherwise be read as a field code.
INSTANTIATE_TEST_SUITE_P(
    Paths, AutostartExecTest,
    ::testing::Values(
        ExecCase{"Plain", "opt/kest", R"("@/opt/kest/KestClient")"},
        ExecCase{"Blank", "opt/Kest Client", R"("@/opt/Kest Client/KestClient")"},
        ExecCase{"ShellCharacters", "a\"b$c`d", R"("@/a\\"b\\$c\\`d/KestClient")"},
        ExecCase{"Backslash", "a\\b", R"("@/a\\\\b/KestClient")"},
        ExecCase{"FieldCode", "100%u", R"("@/100%%u/KestClient")"},
        ExecCase{"Chinese", "港美股", R"("@/港美股/KestClient")"}),
    [](const ::testing::TestParamInfo<ExecCase>& info) { return std::string(info.param.name); });

struct EntryCase
{
    const char* name;
    const char* content;
    bool on;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutostartEntryTest : public AutostartTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(AutostartEntryTest, IsOnOnlyForAVisibleEntryNamingAProgram)
{
    // The entry is written by hand, so this tests the reading side without setKestorPowerOn.
    WriteFile(EntryPath(), GetParam().content);
    EXPECT_EQ(CGetKestorInfo::GetInstance()->getisPowerOn(), GetParam().on);
}

// Exec must hold a value in the [Desktop Entry] group, and the texts 0 and FALSE count as off.
// Hidden=true switches an otherwise valid entry off, as the desktop entry standard treats such an
// entry as deleted.
INSTANTIATE_TEST_SUITE_P(
    Entries, AutostartEntryTest,
    ::testing::Values(
        EntryCase{"Program", "[Desktop Entry]\nType=Application\nExec=/opt/kest/KestClient\n", true},
        EntryCase{"EmptyExec", "[Desktop Entry]\nExec=\n", false},
        EntryCase{"ExecZero", "[Desktop Entry]\nExec=0\n", false},
        EntryCase{"ExecFalse", "[Desktop Entry]\nExec=FALSE\n", false},
        EntryCase{"Hidden", "[Desktop Entry]\nExec=/opt/kest/KestClient\nHidden=true\n", false},
        EntryCase{"ExecInAnotherGroup", "[Desktop Action x]\nExec=/opt/kest/KestClient\n", false},
        EntryCase{"EmptyFile", "", false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(AutostartLocation, FollowsXdgConfigHomeAndFallsBackToDotConfig)
{
    QTemporaryDir dir;
    CPathMgr::Init(dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("prog")));
    // The fallback is built from HOME, so it is redirected too; otherwise the test would write
    // into the real user's .config directory.
    ScopedEnv home("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    const QString fallback = dir.filePath(QStringLiteral("home/.config/autostart/KESTAPP.desktop"));

    // Unset and relative values must behave alike, since the XDG base directory rules tell
    // programs to ignore relative paths.
    for (const std::optional<QByteArray>& xdg : {std::optional<QByteArray>(), std::optional<QByteArray>("relative/dir")}) {
        ScopedEnv env("XDG_CONFIG_HOME", xdg);
        CGetKestorInfo::GetInstance()->setKestorPowerOn();
        EXPECT_TRUE(QFile::exists(fallback));
        EXPECT_TRUE(CGetKestorInfo::GetInstance()->getisPowerOn());
        CGetKestorInfo::GetInstance()->setKestorPowerOff();
        EXPECT_FALSE(QFile::exists(fallback));
    }
    // There is no fixture here, so the paths are reset by hand.
    CPathMgr::Reset();
}

TEST_F(AutostartTest, AnUnwritableLocationLeavesItOff)
{
    // A plain file where the configuration directory should be.
    WriteFile(m_dir.filePath(QStringLiteral("blocked")), "x");
    // Nested inside the fixture's own override: this one is undone first and the fixture's value
    // returns. A plain file as parent makes creating the autostart directory fail even for a
    // privileged user, which permission bits would not ensure.
    ScopedEnv env("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("blocked")).toUtf8());
    CGetKestorInfo::GetInstance()->setKestorPowerOn();
    EXPECT_FALSE(CGetKestorInfo::GetInstance()->getisPowerOn());
}

} // namespace
