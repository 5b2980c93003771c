// The client program: one instance per user; a second start hands over to the running one.
#include "CClientOptions.h"
#include "CClientStartup.h"
#include "QtSingleApplication.h"

#include <QtDebug>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QtSingleApplication app(QStringLiteral("KestClient"), argc, argv);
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
