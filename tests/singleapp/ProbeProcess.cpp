/*
 * Runs the test program as a child process and gathers its standard output as whole lines. Output
 * passes through a buffer for the unfinished line into a list that only grows, so a wait also
 * finds a line printed before it began. The waits for lines and for the exit run the caller's
 * event loop, which lets an instance in the test process answer meanwhile.
 */
#include "ProbeProcess.h"

#include <QTest>

ProbeProcess::ProbeProcess(const QProcessEnvironment& environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
}

ProbeProcess::~ProbeProcess()
{
    Kill();
}

QString ProbeProcess::Program()
{
    return QStringLiteral(KEST_SINGLEAPP_PROBE);
}

void ProbeProcess::Start(const QStringList& arguments)
{
    m_process.start(Program(), arguments);
    m_process.waitForStarted(10000);
}

void ProbeProcess::Collect()
{
    m_partial += m_process.readAllStandardOutput();
    int end;
    // After "rea" and then "dy\nme", "ready" is a line and "me" stays. Decoding whole lines keeps
    // split UTF-8 characters intact.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(end));
        m_partial.remove(0, end + 1);
    }
}

QStringList ProbeProcess::Lines()
{
    Collect();
    return m_lines;
}

bool ProbeProcess::WaitForLine(const QString& line, int timeoutMs)
{
    const bool prefix = line.endsWith(QLatin1Char('*'));
    const QString wanted = prefix ? line.chopped(1) : line;
    return QTest::qWaitFor(
        [&] {
            const QStringList lines = Lines();
            for (const QString& l : lines) {
                if (prefix ? l.startsWith(wanted) : l == wanted)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

int ProbeProcess::WaitForExit(int timeoutMs)
{
    if (m_process.state() != QProcess::NotRunning
        && !QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs))
        return -1;
    Collect();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ProbeProcess::Kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}
