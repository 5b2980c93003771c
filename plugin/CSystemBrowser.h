#pragma once

#include "kestplugin_export.h"

#include <QObject>
#include <QString>

class QUrl;

// The one way a page leaves the program for the system browser. Only web pages go; when
// nothing opens, a box tells the user, with the address to open by hand when only the
// browser was missing.
//
// Qt's own hand-over starts xdg-open and forgets it, so an xdg-open that finds no browser
// looked like success. A live CSystemBrowser takes http and https addresses from
// QDesktopServices, runs xdg-open itself and tells the user when it fails; the program
// keeps one for its life.
class KESTPLUGIN_EXPORT CSystemBrowser : public QObject
{
    Q_OBJECT

public:
    explicit CSystemBrowser(QObject* parent = nullptr);
    ~CSystemBrowser() override;

    // A valid http or https address with a host.
    static bool IsWebPage(const QUrl& url);
    // Hands a web page to the system browser; anything else (empty, file:, other schemes)
    // is refused. `who` names the caller in the log. False when it was refused or Qt found
    // nothing to take it; the user has then been told. Where a CSystemBrowser launches,
    // it tells by itself when nothing opens.
    static bool Open(const QString& address, const char* who);

signals:
    // What became of a page this launcher took: a browser has it, or the user was told that
    // nothing opened.
    void SigOpened(const QUrl& url);
    void SigNotOpened(const QUrl& url);

private slots:
    // The QDesktopServices handler.
    void Launch(const QUrl& url);

private:
    void Watch(const QString& opener, const QUrl& url);
};
