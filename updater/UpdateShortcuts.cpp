/*
 * Writes the client's desktop and menu entries. Create builds the text once and hands it to
 * WriteNew for each path; a path that fails is logged and skipped, and only complete files count.
 */
#include "UpdateShortcuts.h"

#include "CXdgAutostart.h"
#include "UpdaterLog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kEntryName = QStringLiteral("Kest港美股.desktop");

// Creates the file only when nothing (not even a dangling link) has that name.
bool WriteNew(const QString& path, const QByteArray& text)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755);
    // An existing entry and a missing folder both end here; neither stops the other path from
    // being tried.
    if (fd < 0) {
        qCDebug(lcKestUpdater) << "shortcut not written:" << path << std::strerror(errno);
        return false;
    }
    qint64 done = 0;
    // write() may take only a part: if 50 of 120 bytes go out, the next round sends the 70 from
    // offset 50.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A partial file is removed, since O_EXCL would make later runs take it for an
            // existing entry.
            qCDebug(lcKestUpdater) << "shortcut not written:" << path << std::strerror(errno);
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        done += n;
    }
    ::close(fd);
    return true;
}

} // namespace

namespace UpdateShortcuts {

QString DesktopEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QLatin1Char('/') + kEntryName;
}

QString MenuEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
        + QStringLiteral("/Kest港美股安装包/") + kEntryName;
}

QByteArray EntryText(const QString& clientProgram)
{
    // The path goes in only through ExecValue, which does the quoting.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Kest港美股\nExec=")
        + CXdgAutostart::ExecValue(clientProgram) + QStringLiteral("\nTerminal=false\n");
    return text.toUtf8();
}

int Create(const QString& clientProgram)
{
    const QByteArray text = EntryText(clientProgram);
    int written = 0;
    for (const QString& path : {DesktopEntryPath(), MenuEntryPath()}) {
        if (WriteNew(path, text))
            ++written;
    }
    return written;
}

} // namespace UpdateShortcuts
