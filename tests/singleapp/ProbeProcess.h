#pragma once

#include <QProcess>
#include <QStringList>

// One run of the single-instance test program, with the lines it printed so far.
class ProbeProcess
{
public:
    explicit ProbeProcess(const QProcessEnvironment& environment);
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    static QString Program();

    void Start(const QStringList& arguments);
    // Keeps the event loop running while it waits for a line (exact, or "prefix*").
    bool WaitForLine(const QString& line, int timeoutMs = 20000);
    // Waits for the end of the program; its exit code, or -1 when it did not end normally.
    int WaitForExit(int timeoutMs = 20000);
    void Kill();

    QStringList Lines();
    QByteArray Errors() { return m_process.readAllStandardError(); }
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 Pid() const { return m_process.processId(); }

private:
    void Collect();

    QProcess m_process;
    QByteArray m_partial;
    QStringList m_lines;
};
