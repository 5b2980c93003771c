// A program around the real quote main window for the process tests. The first start
// becomes the single instance, shows the main window and another top-level window, and
// takes commands from later starts (--send <command>):
//   close            the system close of the main window
//   quit-tray        the tray menu's quit action
//   reboot           CMainWindow::slotRebootApp
//   token:<text>     the reply check reports an invalid token with that text (the message
//                    box is confirmed)
//   switch           as a user does: a click on the navigation bar's avatar, "切换账户" in
//                    the popup that shows, then "确定" in the confirmation
//   state            only logs what is visible (a later start also activates, as always)
// Every event is appended to the log file as one line:
//   ready pid=<pid> args=<arguments after the program, joined by '|'> cwd=<folder>
//   message pid=<pid> <command>
//   state main=<0|1> other=<0|1>
//   messagebox title=<title> text=<text>
//   userinfo switch=<button text>
//   confirm title=<title> text=<text>
//   sent <command> ack|no ack|no instance|did not end
// After each restart trigger the probe starts itself once more before the restart is due,
// to show that the single-instance claim is already given up.
// Options: --log <file> --home <folder> --exit-mode <0|1> --tray <yes|no> --send <command>;
// other arguments are kept, so that a restart can be seen to pass them on.
#include "CMainWindow.h"
#include "CMessageBox.h"
#include "CPathMgr.h"
#include "CTradeHttpDelegate.h"
#include "KestConfig.h"
#include "QtSingleApplication.h"
#include "SwitchUserPopuWnd.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

QString g_logPath;

void Log(const QString& line)
{
    QFile file(g_logPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

QString Visible(const QWidget& widget)
{
    return widget.isVisible() ? QStringLiteral("1") : QStringLiteral("0");
}

// Confirms the next message box once it shows, after logging it.
void ConfirmMessageBox()
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            QStringList texts;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            Log(QStringLiteral("messagebox title=%1 text=%2").arg(box->windowTitle(), texts.join(QLatin1Char('|'))));
            poll->stop();
            poll->deleteLater();
            if (auto* ok = box->findChild<QPushButton*>())
                ok->click();
            return;
        }
    });
    poll->start(20);
}

// Starts the program once more while this process is still running and waits for it:
// once the claim is given up it finds no instance ("sent are-you-there no instance"). A
// start slowed by the sanitizers on a loaded machine may take long; one that never ends
// is logged rather than cut short without a word.
void StartLaterInstance()
{
    QProcess later;
    later.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--log"), g_logPath, QStringLiteral("--send"), QStringLiteral("are-you-there")});
    if (!later.waitForFinished(240000))
        Log(QStringLiteral("sent are-you-there did not end"));
}

// Clicks through the user switch: the avatar opens the user popup, its "切换账户" runs
// the confirmation modally, whose "确定" is clicked once it shows.
void SwitchUser(QWidget& window)
{
    auto* avatar = window.findChild<QLabel*>(QStringLiteral("Avatar"));
    if (!avatar)
        return Log(QStringLiteral("userinfo no avatar"));
    QTest::mouseClick(avatar, Qt::LeftButton);
    QWidget* popup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("UserInfo") && widget->isVisible())
            popup = widget;
    auto* switchBtn = popup ? popup->findChild<QPushButton*>(QStringLiteral("switchBtn")) : nullptr;
    if (!switchBtn)
        return Log(QStringLiteral("userinfo not shown"));
    Log(QStringLiteral("userinfo switch=%1").arg(switchBtn->text()));

    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* confirm = qobject_cast<SwitchUserPopuWnd*>(widget);
            if (!confirm || !confirm->isVisible() || !confirm->isModal())
                continue;
            auto* text = confirm->findChild<QLabel*>(QStringLiteral("text"));
            Log(QStringLiteral("confirm title=%1 text=%2").arg(confirm->windowTitle(), text ? text->text() : QString()));
            poll->stop();
            poll->deleteLater();
            if (auto* sure = confirm->findChild<QPushButton*>(QStringLiteral("sureBtn")))
                QTest::mouseClick(sure, Qt::LeftButton);
            StartLaterInstance();
            return;
        }
    });
    poll->start(20);
    QTest::mouseClick(switchBtn, Qt::LeftButton); // returns only if the confirmation closes
}

} // namespace

int main(int argc, char** argv)
{
    QString home;
    QString send;
    int exitMode = 0;
    bool tray = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--log") == 0 && hasValue)
            g_logPath = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--home") == 0 && hasValue)
            home = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--exit-mode") == 0 && hasValue)
            exitMode = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--tray") == 0 && hasValue)
            tray = std::strcmp(argv[++i], "yes") == 0;
        else if (std::strcmp(argv[i], "--send") == 0 && hasValue)
            send = QString::fromUtf8(argv[++i]);
    }

    QtSingleApplication app(QString(), argc, argv);
    if (app.otherInstanceRunning()) {
        if (!send.isEmpty())
            Log(QStringLiteral("sent %1 %2").arg(send, app.sendMessage(send, 5000) ? "ack" : "no ack"));
        return 0;
    }
    if (!send.isEmpty()) {
        Log(QStringLiteral("sent %1 no instance").arg(send));
        return 3;
    }

    CPathMgr::Init(home, home + QStringLiteral("/prog"));
    KestConfig::getInstance()->setExitMode(static_cast<ExitMode>(exitMode));

    CMainWindow window(nullptr, tray ? CMainWindow::Tray::Available : CMainWindow::Tray::Unavailable);
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.resize(200, 100);
    window.show();
    other.show();
    app.setWindowToActivate(&window);

    auto logState = [&] { Log(QStringLiteral("state main=%1 other=%2").arg(Visible(window), Visible(other))); };

    QObject::connect(&app, &QtSingleApplication::messageReceived, [&](const QString& command) {
        Log(QStringLiteral("message pid=%1 %2").arg(QCoreApplication::applicationPid()).arg(command));
        // Once the answer to the sender has left: a command may end the process.
        QTimer::singleShot(200, [&, command] {
            if (command == QLatin1String("close")) {
                window.close();
                logState();
            } else if (command == QLatin1String("quit-tray")) {
                if (window.TrayIcon() && window.TrayIcon()->contextMenu())
                    window.TrayIcon()->contextMenu()->actions().value(0)->trigger();
            } else if (command == QLatin1String("reboot")) {
                window.slotRebootApp();
                StartLaterInstance();
            } else if (command.startsWith(QLatin1String("token:"))) {
                ConfirmMessageBox();
                // As the reply check reports a refused token.
                emit CTradeHttpDelegate::GetInstance()->TokenInvalid(command.mid(6).toStdString());
                StartLaterInstance();
            } else if (command == QLatin1String("switch")) {
                SwitchUser(window);
            } else {
                logState();
            }
        });
    });

    Log(QStringLiteral("ready pid=%1 args=%2 cwd=%3")
            .arg(QCoreApplication::applicationPid())
            .arg(QCoreApplication::arguments().mid(1).join(QLatin1Char('|')), QDir::currentPath()));
    return app.exec();
}
