/*
 * Sets up the surroundings the uploader expects and offers the steps its tests share. SetUp points
 * the current folder, the path manager and the address table at the test's own folder and server,
 * and TearDown undoes this. A test then writes a dump and the input file, builds the window, waits
 * for the upload and looks at the request or the log. The current folder and both settings belong
 * to the whole process, so tests cannot run side by side in it.
 */
#include "UploadFixture.h"

#include "AddressCfg.h"
#include "CPathMgr.h"
#include "SanitizedWait.h"
#include "WarnWindow.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace KestTest;

void UploadFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_previousCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    CPathMgr::Init(m_dir.path(), m_dir.path());
    m_server.route("POST", "/upload", HttpReply::json(R"({"status":0})"));
    SetUploadUrl(m_server.url("/upload"));
    m_log = std::make_unique<LogRecorder>();
}

// The current folder is restored here because m_dir deletes its folder when the fixture is
// destroyed, after this method.
void UploadFixture::TearDown()
{
    m_log.reset();
    AddressCfg::GetInstance()->LoadFromData("{}");
    CPathMgr::Reset();
    QDir::setCurrent(m_previousCwd);
}

void UploadFixture::SetUploadUrl(const QString& url)
{
    const QJsonObject api{{"url", url}};
    const QJsonObject table{{"warnwindow", QJsonObject{{"api", api}}}};
    AddressCfg::GetInstance()->LoadFromData(QJsonDocument(table).toJson());
}

// The file is closed on return, so its bytes are written out before a window opens it.
QString UploadFixture::WriteDump(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

void UploadFixture::WriteInfo(const QByteArray& content)
{
    QFile file(m_dir.filePath(QStringLiteral("dmpFileInfo.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

std::unique_ptr<WarnWindow> UploadFixture::StartWindow()
{
    return std::make_unique<WarnWindow>();
}

bool UploadFixture::WaitForUpload()
{
    // A running event loop, not a polling wait: the body is handed to the network thread
    // from this one, and a loop that naps between rounds would throttle the upload.
    QEventLoop loop;
    // The loop ends on the first request or on the time limit; the count checked after it tells
    // which.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (m_server.requestCount() >= 1)
            loop.quit();
    });
    poll.start(20);
    // A gibibyte goes through the sanitized build's checked copies several times slower.
    QTimer::singleShot(KestTest::SanitizedWait(120000, 4), &loop, &QEventLoop::quit);
    loop.exec();
    if (m_server.requestCount() < 1)
        return false;
    // The reply is handled on this thread's event loop; the window then lets it go.
    return QTest::qWaitFor(
        [] {
            // An unfinished reply is a child of the window, so none left means it was handled. The
            // caller must still hold the window; it need not be shown, as hidden ones are listed
            // too.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<WarnWindow*>(widget) && !widget->findChildren<QNetworkReply*>().isEmpty())
                    return false;
            return true;
        },
        30000);

}

bool UploadFixture::Logged(const QString& text) const
{
    return Log().contains(text);
}

QString UploadFixture::Log() const
{
    return m_log->Messages().join(QLatin1Char('\n'));
}

QJsonObject UploadFixture::ParseWithPython(const HttpRequestRecord& request)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("request"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The parser needs a message, so the content type goes in front as its header, with an empty
    // line before the body.
    file.write("Content-Type: " + request.header("content-type") + "\r\n\r\n" + request.body);
    file.close();

    QProcess python;
    python.start(QStringLiteral(KEST_PYTHON3), {QStringLiteral(KEST_PARSE_MULTIPART), input});
    // A failed run is recorded as a test failure and gives an empty object, so the caller's own
    // checks still run.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

qint64 UploadFixture::ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // The second field counts resident pages: 25600 pages of 4096 bytes make 104857600 bytes, or
    // 100 MiB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}
