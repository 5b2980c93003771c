#pragma once

#include <QProcess>
#include <QString>
#include <QTime>
#include <QTemporaryDir>

#include <memory>

namespace ClientTest {

// The demo back end as a child process with a configuration folder of its own. It ends
// with its standard input, so it never outlives the process that started it, however
// that one ends.
class DemoBackEndProcess
{
public:
    // Starts the back end (prices move every tickMs) and waits until it has written the
    // configuration; false, with the reason in error(), when it did not.
    bool Start(int tickMs = 200, int timeoutMs = 15000);
    // Closes its standard input and waits for it to end; false when it had to be killed.
    bool Stop();

    QString configDir() const;
    // The client in this process ends it with exit(), which skips the destructors of the
    // starting program's locals: the folder, with the account the client saved there, is
    // removed at exit all the same.
    void RemoveFolderAtExit() const;
    // The markets' clock of the back end it starts: each market at this time of its own zone
    // when it starts (so that prices move whenever a walk runs), then running.
    static QTime ClockStart() { return QTime(10, 30); }
    QString error() const { return m_error; }

    // The first user of the demo's accounts.json: the account the README names.
    static QString DemoMobile();
    static QString DemoPassword();
    // The demo user of basic quotes (level "1"), with the same password.
    static QString LevelOneMobile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
};

} // namespace ClientTest
