/*
 * Tests the user cache against real files: start-up from missing, damaged and older data, settings
 * that stay in memory until saved, and the remembered login with its key file. The usual path is
 * to write account.data, call Init or Restart so that the cache reads it, and then compare both
 * the returned values and what is left on disk. Two suites take their cases as gtest parameters,
 * and several other tests loop over local tables. The login is read at start-up, so a saved
 * password is checked after a Restart.
 */
#include "LogRecorder.h"
#include "QStringPrint.h"
#include "UserCacheFixture.h"

#include <QJsonArray>
#include <QTextCodec>

#include <clocale>
#include <optional>
#include <string>

namespace {

// The content that a first start has to produce. It is compared as a parsed object, so spacing and
// member order do not matter.
const char kDefaults[] = R"({"SYSCFG": {"exit_mode": 0, "color_mode": "red_up", "color_set": {
    "red_up": {"unchanged": "#FFFFFF", "up": "#FC4430", "down": "#73DF74"},
    "green_up": {"unchanged": "#FFFFFF", "up": "#73DF74", "down": "#FC4430"}}}})";

// ---- the file at start-up ---------------------------------------------------

struct FileCase
{
    const char* name;
    std::optional<QByteArray> file; // none: first start
    const char* expectedFile;       // after Init and getSysColorMap
    // When true, the file must end up with mode 0600. When false, it must be byte for byte what
    // the case wrote, so such a case needs a file.
    bool rewritten;
    // The original bytes are expected under the .bad name, so this too needs a case with a file.
    bool setAside;
};

// gtest finds this function through the namespace of FileCase and uses it to name the parameter in
// its output, in place of a dump of the object's bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AccountDataFileTest : public UserCacheFixture, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(AccountDataFileTest, GivesDefaultsMigratesColoursAndKeepsBadFilesAside)
{
    const FileCase& c = GetParam();
    if (c.file)
        WriteFile(DataPath(), *c.file);

    // Created before Init so that the message about a file set aside is caught.
    KestTest::LogRecorder log;
    Cache()->Init();
    QMap<QString, QVector<QColor>> colors;
    Cache()->getSysColorMap(colors);

    EXPECT_EQ(ReadDataObject(), Object(c.expectedFile));
    if (c.rewritten)
        EXPECT_TRUE(OwnerOnly(DataPath()));
    else
        EXPECT_EQ(ReadFile(DataPath()), *c.file) << "a read alone must not rewrite the file";

    if (c.setAside) {
        EXPECT_EQ(ReadFile(DataPath() + QStringLiteral(".bad")), *c.file);
        EXPECT_EQ(log.Messages().filter(QStringLiteral("account.data.bad")).size(), 1) << log.Messages().join('\n').toStdString();
    } else {
        EXPECT_FALSE(QFileInfo::exists(DataPath() + QStringLiteral(".bad")));
    }

    // Old pure greens read as the current green; the sets hold exactly three colours.
    ASSERT_EQ(colors.keys(), (QStringList{QStringLiteral("green_up"), QStringLiteral("red_up")}));
    // Each vector holds unchanged, up and down in that order. The expectation is the same for all
    // cases: in the file with old greens, #00FF00 has to be read as #73DF74.
    EXPECT_EQ(colors.value(QStringLiteral("red_up")),
              (QVector<QColor>{QColor("#FFFFFF"), QColor("#FC4430"), QColor("#73DF74")}));
    EXPECT_EQ(colors.value(QStringLiteral("green_up")),
              (QVector<QColor>{QColor("#FFFFFF"), QColor("#73DF74"), QColor("#FC4430")}));

    // The login of a file without one.
    const UserInfoCache& login = Cache()->GetPassword();
    // One case does have a USERCFG section, but with an empty dwp and remember_state true, so it
    // meets the same expectations as a file without a login.
    EXPECT_TRUE(login.password.isEmpty());
    EXPECT_TRUE(login.rememberState);
    EXPECT_FALSE(QFileInfo::exists(KeyPath())) << "no key is made before a password is stored";
}

// The pure green #00FF00 stands once as down and once as up, so both places are converted. The
// file is otherwise complete, and the "other" member shows whether unknown content survives a
// save.
const char kOldGreens[] = R"({"SYSCFG": {"exit_mode": 1, "color_mode": "green_up", "color_set": {
    "red_up": {"unchanged": "#FFFFFF", "up": "#FC4430", "down": "#00FF00"},
    "green_up": {"unchanged": "#FFFFFF", "up": "#00FF00", "down": "#FC4430"}}}, "other": "kept"})";

// Content that is not a JSON object is set aside before the defaults are written, while an empty
// file or an empty object counts as a first start. The binary case passes its length, 4 escaped
// bytes plus 7 letters = 11, because the leading zero byte would otherwise end it. With an empty
// color_set the mode also returns to red_up, although the file says green_up, because mode and
// sets are restored together; exit_mode, USERCFG and "other" stay.
INSTANTIATE_TEST_SUITE_P(
    UserCache, AccountDataFileTest,
    ::testing::Values(
        FileCase{"first start", std::nullopt, kDefaults, true, false},
        FileCase{"empty file", QByteArray(), kDefaults, true, false},
        FileCase{"empty object", QByteArray("{}"), kDefaults, true, false},
        FileCase{"cut short", QByteArray(R"({"SYSCFG": {"exit_mode": 1, "col)"), kDefaults, true, true},
        FileCase{"array", QByteArray("[1, 2]"), kDefaults, true, true},
        FileCase{"binary", QByteArray("\x00\xff\xfe\x01garbage", 11), kDefaults, true, true},
        FileCase{"old greens, read only", QByteArray(kOldGreens), kOldGreens, false, false},
        FileCase{"no colour sets: defaults restored, the rest kept",
                 QByteArray(R"({"SYSCFG": {"exit_mode": 1, "color_mode": "green_up", "color_set": {}},
                                "USERCFG": {"account": "a", "dwp": "", "phone_zone": 1, "remember_state": true},
                                "other": [1]})"),
                 R"({"SYSCFG": {"exit_mode": 1, "color_mode": "red_up", "color_set": {
                        "red_up": {"unchanged": "#FFFFFF", "up": "#FC4430", "down": "#73DF74"},
                        "green_up": {"unchanged": "#FFFFFF", "up": "#73DF74", "down": "#FC4430"}}},
                     "USERCFG": {"account": "a", "dwp": "", "phone_zone": 1, "remember_state": true},
                     "other": [1]})",
                 true, false}));

using UserCacheTest = UserCacheFixture;

TEST_F(UserCacheTest, MigratedColoursReachTheFileAtTheNextWriteAndBadFilesAreNumbered)
{
    WriteFile(DataPath(), kOldGreens);
    Cache()->Init();
    // No setter was called, so what this save writes shows that the conversion made while reading
    // is held in memory.
    ASSERT_TRUE(Cache()->SaveCfg());
    const QJsonObject sets = ReadDataObject().value("SYSCFG").toObject().value("color_set").toObject();
    EXPECT_EQ(sets.value("red_up").toObject().value("down").toString(), QStringLiteral("#73DF74"));
    EXPECT_EQ(sets.value("green_up").toObject().value("up").toString(), QStringLiteral("#73DF74"));
    EXPECT_EQ(ReadDataObject().value("other").toString(), QStringLiteral("kept"));

    // A second bad file does not replace the first one kept aside.
    for (const QByteArray& bad : {QByteArray("{one"), QByteArray("{two")}) {
        // Overwrites the file with content that does not parse; the Restart then moves it aside.
        // The first round takes the name .bad, and the second finds it in use and takes .bad.2.
        WriteFile(DataPath(), bad);
        Restart();
    }
    EXPECT_EQ(ReadFile(DataPath() + QStringLiteral(".bad")), QByteArray("{one"));
    EXPECT_EQ(ReadFile(DataPath() + QStringLiteral(".bad.2")), QByteArray("{two"));
    EXPECT_EQ(ReadDataObject(), Object(kDefaults));
}

TEST_F(UserCacheTest, AnExitModeOtherThanQuitOrTrayReadsAsQuit)
{
    // JSON numbers are doubles, so 1.0 equals 1 and reads as tray, while 0.5 and 2 match no mode.
    // 1e300 lies outside the range of int, so the value has to be checked before it is converted.
    // A text, a boolean, null or an array is not taken as a number, even "1" or true.
    const struct
    {
        const char* stored;
        ExitMode read;
    } cases[] = {
        {"0", EXIT_QUIT}, {"1", EXIT_TO_TRAY}, {"1.0", EXIT_TO_TRAY}, {"2", EXIT_QUIT},   {"-1", EXIT_QUIT},
        {"0.5", EXIT_QUIT}, {"1e300", EXIT_QUIT},  {"\"1\"", EXIT_QUIT}, {"true", EXIT_QUIT}, {"null", EXIT_QUIT},
        {"[1]", EXIT_QUIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QByteArray file = QByteArray(R"({"SYSCFG": {"exit_mode": )") + c.stored + R"(, "color_mode": "red_up"}})";
        WriteFile(DataPath(), file);
        Restart();
        QVariant value;
        Cache()->GetCfgValue(QStringLiteral("exit_mode"), value, SYSCFG);
        // The cache hands the mode out as a double, as JSON holds it, but already corrected: a
        // stored 2 comes back as 0.0.
        EXPECT_EQ(value, QVariant(double(c.read)));
        // Without this, getInstance would return the instance used for the previous case.
        KestConfig::release();
        EXPECT_EQ(KestConfig::getInstance()->getExitMode(), c.read);
        EXPECT_EQ(ReadFile(DataPath()), file) << "a read alone must not rewrite the file";
    }
}

TEST_F(UserCacheTest, SettingsChangeInMemoryUntilSaved)
{
    Cache()->Init();
    QVariant value;
    Cache()->GetCfgValue(QStringLiteral("exit_mode"), value, SYSCFG);
    EXPECT_EQ(value, QVariant(0.0));

    EXPECT_TRUE(Cache()->SetCfgValue(QStringLiteral("color_mode"), QStringLiteral("green_up"), SYSCFG));
    // The defaults have no USERCFG section, so this call has to create it along with the member.
    EXPECT_TRUE(Cache()->SetCfgValue(QStringLiteral("note"), 7, USERCFG));
    Cache()->GetCfgValue(QStringLiteral("color_mode"), value, SYSCFG);
    EXPECT_EQ(value.toString(), QStringLiteral("green_up"));
    EXPECT_EQ(ReadDataObject().value("SYSCFG").toObject().value("color_mode"), QJsonValue("red_up"));

    ASSERT_TRUE(Cache()->SaveCfg());
    EXPECT_EQ(ReadDataObject().value("SYSCFG").toObject().value("color_mode"), QJsonValue("green_up"));
    EXPECT_EQ(ReadDataObject().value("USERCFG").toObject().value("note"), QJsonValue(7));

    // A type that selects no section changes nothing; an absent member clears the value.
    const CfgType none = static_cast<CfgType>(2);
    EXPECT_FALSE(Cache()->SetCfgValue(QStringLiteral("color_mode"), QStringLiteral("x"), none));
    // A preset value tells the two outcomes apart: a call that does nothing leaves 42, while a
    // lookup that finds no member makes the variant invalid.
    value = 42;
    Cache()->GetCfgValue(QStringLiteral("color_mode"), value, none);
    EXPECT_EQ(value, QVariant(42));
    Cache()->GetCfgValue(QStringLiteral("absent"), value, SYSCFG);
    EXPECT_FALSE(value.isValid());

    // Removes the data file from disk as well as dropping values.
    Cache()->ClearCache();
    EXPECT_FALSE(QFileInfo::exists(DataPath()));
}

TEST_F(UserCacheTest, UnwritableCacheIsReportedAndNothingLandsElsewhere)
{
    // The cache root is taken by a regular file.
    const QString blockedHome = m_dir.filePath(QStringLiteral("blocked"));
    QDir().mkpath(blockedHome);
    // A regular file at this path makes it impossible to create the directory, even for a user
    // such as root, whom permission bits would not stop.
    WriteFile(blockedHome + QStringLiteral("/KestCache"), "not a directory");
    CPathMgr::Init(blockedHome, ProgramDir());
    // The cache is reset after the paths change, so that Init works with the new root and nothing
    // read from the old one remains.
    Cache()->Reset();
    Cache()->Init();
    UserInfoCache login{QStringLiteral("alice"), QStringLiteral("pw"), 0, true};
    EXPECT_FALSE(Cache()->SavePassword(&login));
    EXPECT_FALSE(Cache()->SaveCfg());
    // A null login has to be refused with false, not dereferenced.
    EXPECT_FALSE(Cache()->SavePassword(nullptr));

    // Paths not initialised: nothing is read from or written to the working directory.
    CPathMgr::Reset();
    Cache()->Reset();
    // The directory the tests run in may already hold a file of this name, so the check is that
    // its existence does not change, not that it is absent.
    const bool existedBefore = QFileInfo::exists(QStringLiteral("account.data"));
    Cache()->Init();
    EXPECT_FALSE(Cache()->SaveCfg());
    EXPECT_FALSE(Cache()->SavePassword(&login));
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("account.data")), existedBefore);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("account.key")));
}

// ---- remembered login -------------------------------------------------------

struct LoginCase
{
    const char* name;
    UserInfoCache login;
};

void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs under the C locale, whose 8-bit encoding cannot hold these texts.
class RememberedLoginTest : public UserCacheFixture, public ::testing::WithParamInterface<LoginCase>
{
protected:
    // The codec and locale are saved and switched before the base SetUp, so that everything the
    // cache does in the test runs under them. TearDown goes the other way round and restores them
    // last.
    void SetUp() override
    {
        m_oldCodec = QTextCodec::codecForLocale();
        // With a null argument setlocale only asks for the current setting. The returned text may
        // be overwritten by the next call, so it is copied into a string first.
        m_oldLocale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        // Qt keeps its own codec for the locale, so it is set as well. ISO-8859-1 has no character
        // for 密 or 🔒; a conversion through it would lose them, and the round trip would fail.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        UserCacheFixture::SetUp();
    }
    void TearDown() override
    {
        UserCacheFixture::TearDown();
        QTextCodec::setCodecForLocale(m_oldCodec);
        std::setlocale(LC_ALL, m_oldLocale.c_str());
    }

    QTextCodec* m_oldCodec = nullptr;
    std::string m_oldLocale;
};

TEST_P(RememberedLoginTest, RoundTripsSealedInAnOwnerOnlyFile)
{
    UserInfoCache login = GetParam().login;
    Cache()->Init();
    ASSERT_TRUE(Cache()->SavePassword(&login));
    EXPECT_TRUE(Cache()->GetPassword().account.isEmpty()) << "the login read at start-up stays until restart";

    EXPECT_TRUE(OwnerOnly(DataPath()));
    const QByteArray file = ReadFile(DataPath());
    const QJsonObject user = ReadDataObject().value("USERCFG").toObject();
    EXPECT_EQ(user.value("account").toString(), login.account);
    EXPECT_EQ(user.value("phone_zone"), QJsonValue(login.phoneZone));
    EXPECT_EQ(user.value("remember_state"), QJsonValue(login.rememberState));
    if (login.password.isEmpty()) {
        EXPECT_EQ(user.value("dwp"), QJsonValue(""));
    } else {
        // The prefix marks a sealed value and tells it from the scrambled text of earlier clients.
        EXPECT_TRUE(user.value("dwp").toString().startsWith(QStringLiteral("gcm1:")));
        EXPECT_TRUE(OwnerOnly(KeyPath()));
        // Builds the form that scrambling would give, byte by byte: 'P' is 0x50, and 0x50 ^ 0x5A
        // (90) is 0x0A.
        QByteArray scrambled = login.password.toUtf8();
        for (char& b : scrambled)
            b = static_cast<char>(b ^ kXorKey);
        // Searches for four recognisable forms: plain UTF-8, its Base64, the scrambled bytes and
        // the text with JSON escapes. The last is made by writing a one-element array and cutting
        // two characters off each end, so ["pw"] becomes pw.
        for (const QByteArray& leak : {login.password.toUtf8(), login.password.toUtf8().toBase64(), scrambled,
                                       QJsonDocument(QJsonArray{login.password}).toJson(QJsonDocument::Compact).mid(2).chopped(2)})
            EXPECT_FALSE(file.contains(leak)) << "password readable in the file";
    }

    // Forces the login to come from the file, since GetPassword otherwise still gives what was
    // read at start-up.
    Restart();
    const UserInfoCache& read = Cache()->GetPassword();
    EXPECT_EQ(read.account, login.account);
    EXPECT_EQ(read.password, login.password);
    EXPECT_EQ(read.phoneZone, login.phoneZone);
    EXPECT_EQ(read.rememberState, login.rememberState);
}

INSTANTIATE_TEST_SUITE_P(
    UserCache, RememberedLoginTest,
    ::testing::Values(
        LoginCase{"digits and form characters", {QStringLiteral("13800138000"), QStringLiteral("P@ss w0rd&=+%"), 0, true}},
        LoginCase{"Chinese and other non-ASCII", {QStringLiteral("张三@例子.cn"), QStringLiteral("密码🔒ü-Ünï"), 1, true}},
        LoginCase{"empty password", {QStringLiteral("user@example.com"), QString(), 0, false}},
        LoginCase{"JSON metacharacters", {QStringLiteral("quote\"back\\slash"), QStringLiteral("\"}{\n\t\\u0000"), 1, false}}));

TEST_F(UserCacheTest, ScrambledPasswordOfEarlierClientsIsReadOnceAndStoredSealed)
{
    struct Case
    {
        const char* name;
        QByteArray deploy;
        QString expectedPassword;
        bool rewritten;
    };
    const Case cases[] = {
        {"key configured", R"({"xorKey": 90})", QStringLiteral("Secret-123"), true},
        {"no key configured", R"({})", QString(), false},
    };
    // Each character is XORed with the key: 'S' is 83, and 83 ^ 90 = 9. Applying 90 again gives
    // 83, which is how the cache can recover the password.
    QString scrambled;
    for (const QChar c : QStringLiteral("Secret-123"))
        scrambled.append(QChar(c.unicode() ^ 90));
    const QByteArray legacy = QJsonDocument(QJsonObject{
        {"SYSCFG", Object(kDefaults).value("SYSCFG")},
        {"USERCFG", QJsonObject{{"account", "bob"}, {"dwp", scrambled}, {"phone_zone", 1}, {"remember_state", true}}},
    }).toJson();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(c.deploy));
        WriteFile(DataPath(), legacy);
        // Started before Restart because the message about the absent key arises while the file is
        // being read.
        KestTest::LogRecorder log;
        Restart();
        EXPECT_EQ(Cache()->GetPassword().password, c.expectedPassword);
        EXPECT_EQ(Cache()->GetPassword().account, QStringLiteral("bob"));
        if (!c.rewritten) {
            EXPECT_EQ(ReadFile(DataPath()), legacy) << "kept for a run with the key";
            EXPECT_EQ(log.Messages().filter(QStringLiteral("xorKey")).size(), 1);
            continue;
        }
        // No save was called: reading the scrambled password with the key at hand is enough to
        // replace it in the file with a sealed one. The other members of the login must come
        // through this rewrite unchanged.
        const QJsonObject user = ReadDataObject().value("USERCFG").toObject();
        EXPECT_TRUE(user.value("dwp").toString().startsWith(QStringLiteral("gcm1:")));
        EXPECT_FALSE(ReadFile(DataPath()).contains(scrambled.toUtf8()));
        EXPECT_EQ(user.value("account"), QJsonValue("bob"));
        EXPECT_EQ(user.value("phone_zone"), QJsonValue(1));
        EXPECT_TRUE(OwnerOnly(DataPath()));

        // Sealed from now on: the scrambling key is no longer needed.
        CDeployCfg::GetInstance()->Reset();
        Restart();
        EXPECT_EQ(Cache()->GetPassword().password, c.expectedPassword);
    }
}

TEST_F(UserCacheTest, PasswordThatCannotBeOpenedReadsEmpty)
{
    using Damage = void (*)(QJsonObject& user);
    struct Case
    {
        const char* name;
        Damage damage;
        std::optional<QByteArray> keyFile; // replaces the key file; empty array removes it
    };
    // The first three cases exchange or remove the key and leave the sealed value alone; the
    // others change the stored login and keep the key. The case with another account shows that a
    // sealed value is bound to the account it was saved for, since neither the value nor the key
    // differs there. "AAAA" is valid Base64 but decodes to just three bytes.
    const Case cases[] = {
        {"key file removed", nullptr, QByteArray()},
        {"other key", nullptr, QByteArray(32, 'k')},
        {"key file cut short", nullptr, QByteArray(5, 'k')},
        {"sealed value altered",
         [](QJsonObject& user) {
             QString dwp = user.value("dwp").toString();
             // The prefix "gcm1:" takes positions 0 to 4, so 10 is the sixth character of the
             // Base64 text. An A becomes B and anything else becomes A, so the character always
             // changes and the text still decodes; the failure comes from the content, not the
             // format.
             dwp[10] = dwp[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
             user.insert("dwp", dwp);
         },
         std::nullopt},
        {"moved to another account", [](QJsonObject& user) { user.insert("account", "mallory"); }, std::nullopt},
        {"not Base64", [](QJsonObject& user) { user.insert("dwp", "gcm1:***"); }, std::nullopt},
        {"too short", [](QJsonObject& user) { user.insert("dwp", "gcm1:AAAA"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the key that the previous case may have replaced, so that SavePassword below
        // starts without it and succeeds.
        QFile::remove(KeyPath());
        Restart();
        UserInfoCache login{QStringLiteral("alice"), QStringLiteral("pw-1"), 1, true};
        ASSERT_TRUE(Cache()->SavePassword(&login));
        if (c.keyFile) {
            QFile::remove(KeyPath());
            if (!c.keyFile->isEmpty())
                WriteFile(KeyPath(), *c.keyFile);
        }
        if (c.damage) {
            QJsonObject root = ReadDataObject();
            QJsonObject user = root.value("USERCFG").toObject();
            c.damage(user);
            // QJsonObject has value semantics, so user is a copy and the changed section must be
            // put back into root.
            root.insert("USERCFG", user);
            WriteFile(DataPath(), QJsonDocument(root).toJson());
        }

        // Created only now because the Restart at the top of the loop may log the same message
        // about the previous case's file. The single message expected belongs to the Restart that
        // follows.
        KestTest::LogRecorder log;
        Restart();
        EXPECT_TRUE(Cache()->GetPassword().password.isEmpty());
        // Only the password is lost; the rest of the login is still read.
        EXPECT_EQ(Cache()->GetPassword().phoneZone, 1);
        EXPECT_EQ(log.Messages().filter(QStringLiteral("remembered password not read")).size(), 1)
            << log.Messages().join('\n').toStdString();
    }
}

TEST_F(UserCacheTest, LoginMembersOfAnUnexpectedKindReadAsDefaults)
{
    struct Case
    {
        const char* user;
        int phoneZone;
        bool remember;
    };
    // A phone zone has to be a whole number within the range of int, so 1.5, "1" and 1e300 all
    // give 0. For remember_state, absent and wrong differ: a missing member reads as true, while
    // "yes" or 1 reads as false. A USERCFG that is no object counts as having no members.
    const Case cases[] = {
        {R"({"account": "a"})", 0, true},
        {R"({"phone_zone": 1, "remember_state": false})", 1, false},
        {R"({"phone_zone": 1.5, "remember_state": "yes"})", 0, false},
        {R"({"phone_zone": "1", "remember_state": 1})", 0, false},
        {R"({"phone_zone": 1e300})", 0, true},
        {R"("not an object")", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        WriteFile(DataPath(), QByteArray(R"({"SYSCFG": {"exit_mode": 0}, "USERCFG": )") + c.user + "}");
        Restart();
        EXPECT_EQ(Cache()->GetPassword().phoneZone, c.phoneZone);
        EXPECT_EQ(Cache()->GetPassword().rememberState, c.remember);
        EXPECT_TRUE(Cache()->GetPassword().password.isEmpty());
    }
}

} // namespace
