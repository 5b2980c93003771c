/*
 * Follows an upload from the input file to the server's record of the request and the log. Each
 * test writes its files and sets the route or address first, because building the window already
 * reads the input and starts the upload. The tests cover the form on the wire, a table of good and
 * bad inputs, refused addresses, a dropped connection, and quitting while the reply is still due.
 */
#include "UploadFixture.h"

#include "WarnWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace KestTest;

namespace {

// Line breaks, "--" and lines that look like a boundary: the form must carry them unchanged.
const QByteArray kTrickyDump = QByteArrayLiteral(
    "MDMP\x00\x01\r\n--\r\n-----------------------------123456789\r\n"
    "-------------------------------\r\n--\r\n\r\n\n\r\x00\xff\r\n");

} // namespace

TEST_F(UploadFixture, PostsTheFormThatAStandardParserReadsBack)
{
    const QString path = WriteDump(QStringLiteral("app_1.dmp"), kTrickyDump);
    WriteInfo(path.toUtf8());
    auto window = StartWindow();
    ASSERT_TRUE(WaitForUpload());

    ASSERT_EQ(m_server.requestCount(), 1);
    const HttpRequestRecord request = m_server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/upload");
    EXPECT_EQ(request.header("content-length").toLongLong(), request.body.size());

    const QByteArray contentType = request.header("content-type");
    // The boundary is 27 dashes and then digits only; the captured part is used below to check the
    // delimiters in the body.
    const QRegularExpression form(QStringLiteral("^multipart/form-data; boundary=(-{27}[0-9]+)$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(contentType));
    ASSERT_TRUE(match.hasMatch()) << contentType.toStdString();
    const QByteArray boundary = match.captured(1).toLatin1();
    // On the wire each delimiter puts two more dashes before the boundary, 29 in a row here, and
    // the closing one adds two after it.
    EXPECT_TRUE(request.body.startsWith("--" + boundary + "\r\n"));
    EXPECT_TRUE(request.body.endsWith("\r\n--" + boundary + "--\r\n"));

    // A separate parser reads the same bytes, so the form is not judged just by the string checks
    // above.
    const QJsonObject parsed = ParseWithPython(request);
    EXPECT_TRUE(parsed.value("multipart").toBool());
    EXPECT_EQ(parsed.value("boundary").toString().toLatin1(), boundary);
    EXPECT_TRUE(parsed.value("defects").toArray().isEmpty()) << QJsonDocument(parsed).toJson().toStdString();
    const QJsonArray parts = parsed.value("parts").toArray();
    ASSERT_EQ(parts.size(), 3);
    // The parser's payloads come as base64, because the dump's zero and 0xff bytes would not
    // survive as JSON text.
    const auto payload = [&](int i) { return QByteArray::fromBase64(parts[i].toObject().value("payload").toString().toLatin1()); };
    EXPECT_EQ(parts[0].toObject().value("name").toString(), "name");
    EXPECT_EQ(payload(0), "app_1.dmp");
    EXPECT_EQ(parts[1].toObject().value("name").toString(), "visibility");
    EXPECT_EQ(payload(1), "0");
    EXPECT_EQ(parts[2].toObject().value("name").toString(), "upfile");
    // The file part carries the whole path, while the "name" part above carries the bare file
    // name.
    EXPECT_EQ(parts[2].toObject().value("filename").toString(), path);
    EXPECT_EQ(parts[2].toObject().value("encoding").toString(), "8bit");
    EXPECT_EQ(payload(2), kTrickyDump);

    EXPECT_FALSE(Logged("Dump upload is err="));
}

// One row of the input table: what lies on disk, what the input file says, and what must come of
// it.
struct InputCase
{
    const char* label;
    // "<dir>" stands for the working folder; null: no input file at all.
    const char* info;
    const char* dumpName;   // a dump written into the working folder, or null
    // Looked at only when dumpName is set; a folder then takes the place of the dump file.
    bool dumpIsFolder;
    bool posted;
    // Null when the row makes no check of the log.
    const char* logged;     // "<dir>" as above
    const char* postedName; // the "name" part when posted
};

// Joins the fixture to the row, so each row runs in a fresh folder with its own server and log.
class UploadInputTable : public UploadFixture, public ::testing::WithParamInterface<InputCase>
{
};

TEST_P(UploadInputTable, ChecksTheInputBeforeAnythingIsPosted)
{
    const InputCase& c = GetParam();
    // The folder's path is known only at run time, so rows write "<dir>" and it is filled in here.
    // The text must not be null, which is why the callers check first.
    const auto expand = [this](const char* text) {
        return QString::fromUtf8(text).replace(QStringLiteral("<dir>"), m_dir.path());
    };
    if (c.dumpName) {
        if (c.dumpIsFolder)
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromUtf8(c.dumpName)));
        else
            WriteDump(QString::fromUtf8(c.dumpName), "MDMP");
    }
    if (c.info)
        WriteInfo(expand(c.info).toUtf8());

    // Dump and input file must both be in place by now, as the window reads them while it is being
    // built.
    auto window = StartWindow();
    if (c.posted) {
        ASSERT_TRUE(WaitForUpload());
        const QJsonArray parts = ParseWithPython(m_server.lastRequest()).value("parts").toArray();
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(QByteArray::fromBase64(parts[0].toObject().value("payload").toString().toLatin1()),
                  QByteArray(c.postedName));
        EXPECT_EQ(QByteArray::fromBase64(parts[2].toObject().value("payload").toString().toLatin1()), "MDMP");
    } else {
        // A request that must not come cannot be waited for; running events for 300 ms gives one
        // sent by mistake time to reach the count below.
        QTest::qWait(300); // nothing is sent
    }

    EXPECT_EQ(m_server.requestCount(), c.posted ? 1 : 0);
    if (c.logged) {
        EXPECT_TRUE(Logged(expand(c.logged))) << Log().toStdString();
    }
    // The window is built and stays the same whatever happened.
    EXPECT_EQ(window->size(), QSize(340, 220));
}

// The rows pin down the name rules: ".dmp" may stand anywhere in the name ("a.dmp.txt" is posted)
// but in lower case only ("A.DMP" is refused), and a line break after the path does no harm. The
// label becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UploadInputTable,
    ::testing::Values(
        InputCase{"NormalPath", "<dir>/app_1.dmp", "app_1.dmp", false, true, nullptr, "app_1.dmp"},
        InputCase{"BackslashesOnly", "C:\\dumps\\x.dmp", nullptr, false, false,
                  "read dmpFileInfo file data= C:\\dumps\\x.dmp", nullptr},
        InputCase{"TrailingSlash", "<dir>/", nullptr, false, false, "localPath is err=<dir>/", nullptr},
        InputCase{"TrailingLineBreak", "<dir>/app_1.dmp\n", "app_1.dmp", false, true, nullptr, "app_1.dmp"},
        InputCase{"TrailingCrLf", "<dir>/app_1.dmp\r\n", "app_1.dmp", false, true, nullptr, "app_1.dmp"},
        InputCase{"DmpInTheMiddle", "<dir>/a.dmp.txt", "a.dmp.txt", false, true, nullptr, "a.dmp.txt"},
        InputCase{"UpperCaseDmp", "<dir>/A.DMP", "A.DMP", false, false, "fileName is err=A.DMP", nullptr},
        InputCase{"NoInputFile", nullptr, "app_1.dmp", false, false, "open Dump file is failed!", nullptr},
        InputCase{"MissingDump", "<dir>/gone.dmp", nullptr, false, false, "open file is err=<dir>/gone.dmp", nullptr},
        InputCase{"DumpIsAFolder", "<dir>/d.dmp", "d.dmp", true, false, "open file is err=<dir>/d.dmp", nullptr}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.label); });

TEST_F(UploadFixture, RefusesAddressesThatAreNotHttpsUnlessLoopback)
{
    // Input and dump are good, which leaves the address as the only reason to refuse.
    WriteInfo(WriteDump(QStringLiteral("app_1.dmp"), "MDMP").toUtf8());
    // The first address carries a query, so the check for "secret" has something to find if the
    // address were logged whole.
    for (const char* url : {"http://192.0.2.10:8080/upload?token=secret", "ftp://127.0.0.1/upload", "", "https://"}) {
        SCOPED_TRACE(url);
        SetUploadUrl(QString::fromUtf8(url));
        auto window = StartWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Logged("Dump upload refused"); }));
        EXPECT_TRUE(Logged("Dump upload refused"));

        // The address is named, never its query.
        EXPECT_FALSE(Logged("secret"));
    }
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(UploadFixture, LogsADroppedConnectionByItsErrorName)
{
    // Set before the window is built, since the upload starts with it.
    m_server.route("POST", "/upload", HttpReply::dropped());
    WriteInfo(WriteDump(QStringLiteral("app_1.dmp"), "MDMP").toUtf8());
    auto window = StartWindow();
    ASSERT_TRUE(m_server.waitForRequests(1));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Logged("Dump upload is err=RemoteHostClosedError"); }, 10000))
        << Log().toStdString();
}

TEST_F(UploadFixture, SureButtonQuitsWithoutWaitingForTheReply)
{
    HttpReply slow = HttpReply::json(R"({"status":0})");
    // The reply comes a minute late, far beyond the five seconds allowed below, so a quit that
    // waited for it would show.
    slow.delayMs = 60000;
    m_server.route("POST", "/upload", slow);
    WriteInfo(WriteDump(QStringLiteral("app_1.dmp"), "MDMP").toUtf8());
    auto window = StartWindow();
    window->show();
    // The click must come while the reply is outstanding, so the request has to reach the server
    // first.
    ASSERT_TRUE(m_server.waitForRequests(1));

    auto* sure = window->findChild<QPushButton*>(QStringLiteral("surebtn"));
    ASSERT_NE(sure, nullptr);
    // Queued to run inside exec(): a quit asked for before the event loop runs has no effect.
    QTimer::singleShot(0, sure, [sure] { QTest::mouseClick(sure, Qt::LeftButton); });
    // A guard so that a fault shows as a failure, not a hang.
    QTimer::singleShot(20000, qApp, [] { QApplication::exit(99); });
    QElapsedTimer clock;
    clock.start();
    // The guard leaves with 99, so 0 shows that the loop ended by the button and not by the time
    // limit.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(window->isVisible());
}
