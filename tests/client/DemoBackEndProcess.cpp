/*
 * Runs the demo back end as a child process in a temporary folder and reads its demo users from
 * accounts.json. Start creates the folder, launches the process and waits for a ready file; Stop
 * ends it through its standard input. RemoveFolderAtExit adds the folder to a process-wide list
 * that an exit handler deletes from disk.
 */
#include "DemoBackEndProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdlib>

namespace ClientTest {

namespace {

QJsonArray DemoUsers()
{
    QFile file(QStringLiteral(KEST_DEMO_DATA_DIR "/accounts.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("users").toArray();
}

QJsonObject DemoUser()
{
    // With no file or no users, first() yields an undefined value and this an empty object, so the
    // mobile and password come back as empty strings.
    return DemoUsers().first().toObject();
}

QStringList& FoldersToRemove()
{
    static QStringList folders;
    return folders;
}

void RemoveFolders()
{
    for (const QString& folder : FoldersToRemove())
        QDir(folder).removeRecursively();
}

} // namespace

void DemoBackEndProcess::RemoveFolderAtExit() const
{
    if (!m_dir)
        return;
    // This call constructs the static list before atexit registers the handler. Exit undoes them
    // in reverse, so the list still exists when RemoveFolders runs. The empty check keeps the
    // handler from being registered twice.
    if (FoldersToRemove().isEmpty())
        std::atexit(RemoveFolders);
    FoldersToRemove() << m_dir->path();
}

bool DemoBackEndProcess::Start(int tickMs, int timeoutMs)
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_process = std::make_unique<QProcess>();
    // Standard error goes to the caller's own; standard output stays captured for the message when
    // no ready file appears.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(KEST_DEMO_BACKEND), {QStringLiteral("--config-dir"), configDir(),
                                                         QStringLiteral("--tick-ms"), QString::number(tickMs),
                                                         QStringLiteral("--clock"),
                                                         ClockStart().toString(QStringLiteral("hh:mm")),
                                                         QStringLiteral("--exit-with-stdin")});
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("the demo back end did not start: ") + m_process->errorString();
        return false;
    }
    const QString ready = QDir(configDir()).filePath(QStringLiteral("demo-backend.ready"));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(ready)) {
        // timeoutMs applies anew here: with 15000, starting and waiting can take about 30 seconds
        // together.
        if (m_process->state() != QProcess::Running || waited.elapsed() > timeoutMs) {
            m_error = QStringLiteral("the demo back end wrote no configuration: ") + m_process->readAllStandardOutput();
            return false;
        }
        // Serves as the pause between checks and lets QProcess notice an exit, as no event loop
        // runs here.
        m_process->waitForReadyRead(50);
    }
    return true;
}

bool DemoBackEndProcess::Stop()
{
    if (!m_process)
        return true;
    // The process was started with --exit-with-stdin, so closing the channel asks it to end. After
    // 15 seconds it is killed and given 2 more to finish.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(15000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
        return false;
    }
    return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

QString DemoBackEndProcess::configDir() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("config")) : QString();
}

QString DemoBackEndProcess::DemoMobile()
{
    return DemoUser().value("mobile").toString();
}

QString DemoBackEndProcess::LevelOneMobile()
{
    for (const QJsonValue& user : DemoUsers()) {
        // Just the first account of a user is looked at; a level "1" further down the list does
        // not count.
        const QJsonArray accounts = user.toObject().value("accounts").toArray();
        if (!accounts.isEmpty() && accounts.first().toObject().value("level").toString() == QLatin1String("1"))
            return user.toObject().value("mobile").toString();
    }
    return {};
}

QString DemoBackEndProcess::DemoPassword()
{
    return DemoUser().value("password").toString();
}

} // namespace ClientTest
