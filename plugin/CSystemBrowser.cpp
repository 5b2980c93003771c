/*
 * Sends web addresses to the desktop's browser and reports failures in a message box. Open checks
 * the address and passes it to QDesktopServices, which calls Launch while a CSystemBrowser is
 * registered as the handler. Launch runs xdg-open through Watch, or falls back to Qt's own search
 * when that program is not found. With xdg-open the outcome arrives later, from the process
 * signals, so Open may have returned true before a failure is known.
 */
#include "CSystemBrowser.h"

#include "CLinkPolicy.h"
#include "CMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

namespace {

const QString kSchemes[] = {QStringLiteral("http"), QStringLiteral("https")};

// In a box of its own, over the window in use: a modal dialog (the login) would otherwise
// block it, a window that stays on top hide it. The address is selectable to open by hand.
void Tell(const QString& text)
{
    // The modal dialog comes first because it is the window that accepts input; with neither
    // window present the box has no parent.
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    auto* box = new CMessageBox(text, QStringLiteral("提示"), 0, over);
    // show returns at once, so the box lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* content = box->findChild<QLabel*>(QStringLiteral("content")))
        content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->show();
}

void TellNotOpened(const QUrl& url)
{
    Tell(QStringLiteral("未能打开浏览器，请在浏览器中访问：\n%1").arg(url.toString()));
}

} // namespace

CSystemBrowser::CSystemBrowser(QObject* parent)
    : QObject(parent)
{
    // The handler is registered by slot name, so Launch must keep its name and stay a slot.
    for (const QString& scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "Launch");
}

CSystemBrowser::~CSystemBrowser()
{
    // The handlers are removed so that QDesktopServices does not call an object that is gone.
    for (const QString& scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

bool CSystemBrowser::IsWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool CSystemBrowser::Open(const QString& address, const char* who)
{
    // Strict mode leaves a malformed address invalid instead of repairing it, and IsWebPage then
    // refuses it.
    const QUrl url(address, QUrl::StrictMode);
    if (!IsWebPage(url)) {
        qWarning().noquote() << who << ": not a web page, nothing opened; scheme"
                             << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme());
        Tell(QStringLiteral("该页面暂时无法打开"));
        return false;
    }
    // With a handler registered, true means that Launch was called, not that a browser opened.
    if (!QDesktopServices::openUrl(url)) {
        qWarning().noquote() << who << ": no browser took the page" << CLinkPolicy::ForLog(url);
        TellNotOpened(url);
        return false;
    }
    return true;
}

void CSystemBrowser::Launch(const QUrl& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        Watch(opener, url);
        return;
    }
    // Called from inside QDesktopServices, this reaches Qt's own search (BROWSER, the desktop's tools).
    if (!QDesktopServices::openUrl(url)) {
        qWarning().noquote() << "CSystemBrowser: no xdg-open and no browser for" << CLinkPolicy::ForLog(url);
        TellNotOpened(url);
        emit SigNotOpened(url);
        return;
    }
    emit SigOpened(url);
}

void CSystemBrowser::Watch(const QString& opener, const QUrl& url)
{
    // The process outlives this method; one of the two handlers below deletes it. They capture the
    // url by value for the same reason.
    auto* process = new QProcess(this);
    process->setProgram(opener);
    // The address is passed as one argument without a shell, so characters such as & need no
    // quoting.
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // Its messages repeat the address, which may carry a token.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Connected before start, so that an early failure is not missed. A failed start emits no
    // finished signal, so it is handled here; a crash is left to finished, which keeps the user
    // from being told twice.
    connect(process, &QProcess::errorOccurred, this, [this, process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // finished follows
        qWarning().noquote() << "CSystemBrowser: xdg-open did not start for" << CLinkPolicy::ForLog(url);
        TellNotOpened(url);
        process->deleteLater();
        emit SigNotOpened(url);
    });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process, url](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                // xdg-open ends 3 without a browser to run and 4 when the browser failed.
                if (status != QProcess::NormalExit || code != 0) {
                    qWarning().noquote() << "CSystemBrowser: xdg-open ended with" << code << "for"
                                         << CLinkPolicy::ForLog(url);
                    TellNotOpened(url);
                    emit SigNotOpened(url);
                    return;
                }
                emit SigOpened(url);
            });
    process->start();
}
