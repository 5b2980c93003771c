// A program for RestartTest: shows a web page and restarts itself through CAppReboot once
// the file "restart" appears in the folder named by its argument. The process started by the
// restart finds "first.pid" there, writes "second.pid" and runs until "stop" appears.
#include "CAppReboot.h"
#include "CWebEngineSandbox.h"
#include "CWebView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

bool WritePid(const QDir& dir, const QString& name)
{
    QFile file(dir.filePath(name + QStringLiteral(".part")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(QCoreApplication::applicationPid())) <= 0)
        return false;
    file.close();
    // Whole or not at all for the reader.
    return file.rename(dir.filePath(name));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QDir dir(app.arguments().value(1));
    if (app.arguments().size() != 2 || !dir.exists())
        return 2;
    QTimer poll;
    poll.setInterval(50);
    // Never left behind by a test that gave up.
    QTimer::singleShot(180000, &app, &QCoreApplication::quit);

    if (dir.exists(QStringLiteral("first.pid"))) {
        if (!WritePid(dir, QStringLiteral("second.pid")))
            return 3;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (dir.exists(QStringLiteral("stop")))
                QCoreApplication::quit();
        });
        poll.start();
        return app.exec();
    }

    if (!WritePid(dir, QStringLiteral("first.pid")))
        return 3;
    // As the client starts its engine.
    CWebEngineSandbox::ApplyForUser(::geteuid());
    auto view = std::make_unique<CWebView>();
    QObject::connect(view.get(), &CWebView::loadFinished, &app, [&](bool ok) {
        QFile loaded(dir.filePath(ok ? QStringLiteral("loaded") : QStringLiteral("failed")));
        loaded.open(QIODevice::WriteOnly);
    });
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (dir.exists(QStringLiteral("restart"))) {
            poll.stop();
            CAppReboot::Run();
        }
    });
    view->resize(200, 100);
    view->show();
    view->setHtml(QStringLiteral("<!DOCTYPE html><html><body>probe</body></html>"));
    poll.start();
    return app.exec();
}
