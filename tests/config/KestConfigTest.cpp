/*
 * Exercises the configuration singleton inside the fixture's temporary directories: colours and
 * exit mode taken from the user cache, cookie texts from a JSON file in the program directory, the
 * autostart entry, and a cipher's default key. Tests that depend on stored settings fill the cache
 * first and then call Init, because Init picks the colour set from what the cache holds at that
 * moment. Setters change memory, and the data file follows on SaveCfg. Table tests put several
 * cases through one process, so they renew the instance with release before each case.
 */
#include "LogRecorder.h"
#include "QStringPrint.h"
#include "TAesClass.h"
#include "UserCacheFixture.h"

#include <optional>

namespace {

using KestConfigTest = UserCacheFixture;

KestConfig* Config()
{
    return KestConfig::getInstance();
}

// Gives the colours in the order unchanged, up, down as upper-case #RRGGBB, so that a whole set
// compares with one list. The loop needs the ColorType values to be consecutive from
// COLOR_UNCHANGED to COLOR_DOWN.
QStringList Names(const KestConfig* config)
{
    QStringList names;
    for (int kind = COLOR_UNCHANGED; kind <= COLOR_DOWN; ++kind)
        names << config->getColor(static_cast<ColorType>(kind)).name(QColor::HexRgb).toUpper();
    return names;
}

// Both lists follow the order of Names; they differ only in that the up and down colours are
// swapped.
const QStringList kRedUp{"#FFFFFF", "#FC4430", "#73DF74"};
const QStringList kGreenUp{"#FFFFFF", "#73DF74", "#FC4430"};

TEST_F(KestConfigTest, FirstStartGivesRisingRedAndQuitOnClose)
{
    // The cache goes first: without a data file it supplies the defaults from which the
    // configuration then takes its mode and set.
    Cache()->Init();
    Config()->Init();
    EXPECT_EQ(Config()->getColorMode(), QStringLiteral("red_up"));
    EXPECT_EQ(Names(Config()), kRedUp);
    EXPECT_EQ(Config()->getExitMode(), EXIT_QUIT);
}

TEST_F(KestConfigTest, SelectsTheSetOfTheStoredModeWithFallbacks)
{
    struct Case
    {
        const char* name;
        const char* sysCfg;
        QStringList colors;
        // A message that must be among those logged. With nullopt the log is not checked at all,
        // which does not mean that it has to be empty.
        std::optional<QString> log;
    };
    // Spliced into the file of each case, so that color_mode alone decides which defect is met:
    // green_bad holds a text that is no colour and a number, short lacks two members, and listed
    // is an array.
    const char* const sets = R"("color_set": {
        "red_up": {"unchanged": "#FFFFFF", "up": "#FC4430", "down": "#73DF74"},
        "green_up": {"unchanged": "#FFFFFF", "up": "#73DF74", "down": "#FC4430"},
        "blue_up": {"unchanged": "#000000", "up": "#0000FF", "down": "#FF00FF"},
        "green_bad": {"unchanged": "#101010", "up": "nonsense", "down": 12},
        "short": {"up": "#123456"},
        "listed": [1, 2, 3]})";
    // A single unusable colour is replaced by the red_up one of the same kind: short gives only
    // up, so the result is #FFFFFF, #123456, #73DF74. A set that cannot be used as a whole falls
    // back to red_up entirely.
    const Case cases[] = {
        {"green up", "\"color_mode\": \"green_up\"", kGreenUp, std::nullopt},
        {"a set of the user's", "\"color_mode\": \"blue_up\"", {"#000000", "#0000FF", "#FF00FF"}, std::nullopt},
        {"no such set", "\"color_mode\": \"violet\"", kRedUp, QStringLiteral("Invalid color set name: violet")},
        {"no mode", "\"exit_mode\": 0", kRedUp, QStringLiteral("Invalid color set config")},
        {"colours that are no colours", "\"color_mode\": \"green_bad\"", {"#101010", "#FC4430", "#73DF74"}, std::nullopt},
        {"colours missing", "\"color_mode\": \"short\"", {"#FFFFFF", "#123456", "#73DF74"}, std::nullopt},
        {"a set that is no object", "\"color_mode\": \"listed\"", kRedUp, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(DataPath(), QByteArray("{\"SYSCFG\": {") + c.sysCfg + ", " + sets + "}}");
        // Restart makes the cache read the file just written, and release drops the instance that
        // still has the colours of the previous case. The recorder starts after both, so messages
        // from the cache's own start are not in it.
        Restart();
        KestConfig::release();
        KestTest::LogRecorder log;
        Config()->Init();
        EXPECT_EQ(Names(Config()), c.colors);
        if (c.log) {
            EXPECT_TRUE(log.Messages().contains(*c.log)) << log.Messages().join('\n').toStdString();
        }
    }
}

TEST_F(KestConfigTest, ColourModeSwitchesAtOnceAndHandedOutColoursStayValid)
{
    Cache()->Init();
    Config()->Init();
    // Held as a reference on purpose: the later checks read through it after mode changes and a
    // second Init, so the colour must be overwritten in place and its storage must not move.
    const QColor& up = Config()->getColor(COLOR_UP);
    EXPECT_EQ(up, QColor("#FC4430"));

    Config()->setColorMode(QStringLiteral("green_up"));
    EXPECT_EQ(up, QColor("#73DF74")) << "a held colour follows the mode";
    EXPECT_EQ(Config()->getColorMode(), QStringLiteral("green_up"));
    EXPECT_EQ(ReadDataObject().value("SYSCFG").toObject().value("color_mode"), QJsonValue("red_up"));

    // A mode without a set is stored, the colours stay.
    KestTest::LogRecorder log;
    // The defaults contain only red_up and green_up, so blue_up has no set here, unlike in the
    // table test with its own file.
    Config()->setColorMode(QStringLiteral("blue_up"));
    EXPECT_TRUE(log.Messages().contains(QStringLiteral("Invalid color set name: blue_up")));
    EXPECT_EQ(Config()->getColorMode(), QStringLiteral("blue_up"));
    EXPECT_EQ(Names(Config()), kGreenUp);

    // Refilling the sets leaves the reference valid (ASan builds check).
    Config()->setColorMode(QStringLiteral("red_up"));
    Config()->Init();
    EXPECT_EQ(up, QColor("#FC4430"));

    Config()->setColorMode(QStringLiteral("green_up"));
    Config()->setExitMode(EXIT_TO_TRAY);
    EXPECT_EQ(Config()->getExitMode(), EXIT_TO_TRAY);
    EXPECT_EQ(ReadDataObject().value("SYSCFG").toObject().value("exit_mode"), QJsonValue(0));
    ASSERT_TRUE(Config()->SaveCfg());
    EXPECT_EQ(ReadDataObject().value("SYSCFG").toObject().value("color_mode"), QJsonValue("green_up"));
    EXPECT_EQ(ReadDataObject().value("SYSCFG").toObject().value("exit_mode"), QJsonValue(1));
}

TEST_F(KestConfigTest, ColoursBeforeInitAndOfUnknownKindsAreDefined)
{
    // Before Init (or after release) no set is selected.
    EXPECT_EQ(Names(Config()), kRedUp);
    Cache()->Init();
    Config()->setColorMode(QStringLiteral("green_up"));
    Config()->Init();
    // Valid kinds are 0 to 2, so these lie just below, just above and far beyond the range. White
    // is expected although green_up is selected.
    for (const int kind : {-1, 3, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Config()->getColor(static_cast<ColorType>(kind)), QColor("#FFFFFF"));
    }

    KestConfig::release();
    EXPECT_EQ(Names(Config()), kRedUp) << "a new instance needs Init again";
    EXPECT_EQ(Config()->getColorMode(), QStringLiteral("green_up")) << "the mode lives in the user cache";
}

TEST_F(KestConfigTest, ReadsCookieTextsFromCommonConfiguration)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> file;
        const char* domain;
        const char* cookie;
    };
    // The two texts are read independently: a number as the name leaves the domain "d" intact and
    // only the name empty. In the byte-order mark case the brace after \xBF ends the hex escape; a
    // hex digit there would become part of it.
    const Case cases[] = {
        {"both texts", QByteArray(R"({"cookieDomain": ".example.com", "cookieName": "sid", "other": 1})"), ".example.com", "sid"},
        {"name is a number", QByteArray(R"({"cookieDomain": "d", "cookieName": 5})"), "d", ""},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF{\"cookieName\": \"n\"}"), "", "n"},
        {"malformed", QByteArray(R"({"cookieName": )"), "", ""},
        {"not an object", QByteArray(R"(["cookieName"])"), "", ""},
        {"missing", std::nullopt, "", ""},
    };
    const QString path = ProgramDir() + QStringLiteral("/commcfg.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path, so without this the "missing" case would find the file of the
        // case before it.
        QFile::remove(path);
        if (c.file)
            WriteFile(path, *c.file);
        // A new instance is needed because a load keeps earlier texts when the file lacks them, as
        // the end of this test shows.
        KestConfig::release();
        Config()->LoadCfg();
        EXPECT_EQ(Config()->GetCookieDomainStr(), QString::fromUtf8(c.domain));
        EXPECT_EQ(Config()->GetCookieNameStr(), QString::fromUtf8(c.cookie));
    }

    // A later load without the members keeps what was read.
    WriteFile(path, R"({"cookieDomain": "kept", "cookieName": "kept-too"})");
    Config()->LoadCfg();
    // The domain is absent and the name is of the wrong kind; both count as not given.
    WriteFile(path, R"({"cookieName": ["no"]})");
    Config()->LoadCfg();
    EXPECT_EQ(Config()->GetCookieDomainStr(), QStringLiteral("kept"));
    EXPECT_EQ(Config()->GetCookieNameStr(), QStringLiteral("kept-too"));
}

TEST_F(KestConfigTest, StartupStateIsTheAutostartEntry)
{
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    // Asked separately because qgetenv returns an empty array for an unset variable as well as for
    // an empty one, and the restore below must tell them apart.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // Leads the autostart entry into the temporary directory, so the entry of the user who runs
    // the tests is not touched. The checks that follow are EXPECTs, which do not return early, so
    // the restore at the end is reached.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg")).toUtf8());

    Config()->CfgSetStartupState(true);
    EXPECT_TRUE(Config()->CfgGetStartupState());
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("xdg/autostart/KESTAPP.desktop"))));
    Config()->CfgSetStartupState(false);
    EXPECT_FALSE(Config()->CfgGetStartupState());

    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(KestConfigTest, LegacyBufferCipherTakesItsDefaultKeyFromTheDeploymentSettings)
{
    const QByteArray key("abcdefghijklmnop");
    TAesClass explicitKey;
    explicitKey.InitializePrivateKey(16, reinterpret_cast<const unsigned char*>(key.constData()));
    // The six bytes of input come out as 32 bytes, so the buffer must hold that many.
    QByteArray expected(32, '\0');
    ASSERT_EQ(explicitKey.OnAesEncrypt("secret", 6, expected.data()), 32ul);

    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"aesDefaultKey": "abcdefghijklmnop"})"));
    // This object is never handed a key, so output equal to that of explicitKey shows that it took
    // the key from the settings loaded just above.
    TAesClass configured;
    QByteArray out(32, '\0');
    EXPECT_EQ(configured.OnAesEncrypt("secret", 6, out.data()), 32ul);
    EXPECT_EQ(out.toHex(), expected.toHex());

    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"aesDefaultKey": ""})"));
    TAesClass unconfigured;
    EXPECT_EQ(unconfigured.OnAesEncrypt("secret", 6, out.data()), 0ul);
}

} // namespace
