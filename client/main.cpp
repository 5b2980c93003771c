// The client program: one instance per user; a second start hands over to the running one.
#include "CClientOptions.h"
#include "CClientStartup.h"
#include "QtSingleApplication.h"

#include <QtDebug>

int main(int argc, char* argv[])
{
    // The configuration folder decides the instance and the cache folder, both wanted before
    // the application object reads the environment and makes the claim. Qt's own options
    // are still among these arguments; they are reported once Qt has taken them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CClientOptions early = CClientOptions::Parse(arguments);
    early.ApplyCacheHome();

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QtSingleApplication app(early.InstanceId(), argc, argv);
    if (app.otherInstanceRunning()) {
        app.sendMessage(QStringLiteral("Active MainWindow"), 5000);
        return 0;
    }

    QString error;
    const CClientOptions options = CClientOptions::Parse(app.arguments().mid(1), &error);
    if (!error.isEmpty())
        qWarning().noquote() << "KestClient:" << error;

    int code = 0;
    {
        CClientStartup startup(options);
        if (!startup.Run())
            return 0;
        code = app.exec();
    }
    // What the windows handed to deleteLater on their way, web pages among them, goes before
    // the application object ends the web engine (a restart leaves the event loop to get there).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
