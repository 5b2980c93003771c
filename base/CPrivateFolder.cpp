/*
 * Provides per-user folders and checks who owns them and who may enter them. Ensure picks a base
 * through BasePath, makes the base and then the folder itself, and finally examines what really
 * lies at that path. The check runs for a folder just made as well as for one found there. Every
 * failure in Ensure logs a warning and yields an empty string, so callers must test the result
 * before building paths from it.
 */
#include "CPrivateFolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString CacheBase()
{
    // The XDG base-directory rules ignore relative values.
    const QString fromEnv = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.cache"));
}

void Refuse(const QString& path, const char* reason)
{
    qWarning().noquote() << QStringLiteral("private folder refused: %1 %2").arg(path, QLatin1String(reason));
}

// Creates the missing folders of `path` (the path itself included) with mode 0700.
bool MakePath(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // The walk cuts the path at each slash and at its end: "/home/u" gives "/home", then
    // "/home/u". It starts at 1 so that the leading slash never yields an empty name.
    for (int i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native.at(i) != '/')
            continue;
        const QByteArray part = native.left(i);
        // A folder that exists already is the normal case, so EEXIST does not stop the walk.
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            qWarning().noquote() << QStringLiteral("private folder cannot be created: %1, err: %2")
                                        .arg(QFile::decodeName(part))
                                        .arg(errno);
            return false;
        }
    }
    return true;
}

} // namespace

QString CPrivateFolder::BasePath(Base base)
{
    if (base == Base::Runtime) {
        const QString fromEnv = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv) && QFileInfo(fromEnv).isDir())
            return QDir::cleanPath(fromEnv);
    }
    return CacheBase();
}

QString CPrivateFolder::Ensure(const QString& name, Base base)
{
    const QString basePath = BasePath(base);
    const QString path = basePath + QLatin1Char('/') + name;
    // A slash or ".." would lead out of the base, and a null character would cut the path short in
    // the system calls.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        Refuse(path, "is not a single folder name");
        return QString();
    }
    if (!MakePath(basePath))
        return QString();

    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) {
        // The process umask may have taken owner bits; a new folder is ours to set.
        if (::chmod(native.constData(), 0700) != 0) {
            qWarning().noquote() << QStringLiteral("private folder mode cannot be set: %1, err: %2").arg(path).arg(errno);
            return QString();
        }
    } else if (errno != EEXIST) {
        qWarning().noquote() << QStringLiteral("private folder cannot be created: %1, err: %2").arg(path).arg(errno);
        return QString();
    }

    // The folder may have been planted before us: trust it only when nobody else can
    // have put anything in it or can swap it.
    struct stat st {};
    // lstat describes a link itself; stat would follow it and the link test below could never
    // succeed.
    if (::lstat(native.constData(), &st) != 0) {
        qWarning().noquote() << QStringLiteral("private folder cannot be read: %1, err: %2").arg(path).arg(errno);
        return QString();
    }
    if (S_ISLNK(st.st_mode)) {
        Refuse(path, "is a link");
        return QString();
    }
    if (!S_ISDIR(st.st_mode)) {
        Refuse(path, "is not a folder");
        return QString();
    }
    if (st.st_uid != ::geteuid()) {
        Refuse(path, "belongs to another user");
        return QString();
    }
    // 077 selects the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0.
    if ((st.st_mode & 077) != 0) {
        Refuse(path, "is open to other users");
        return QString();
    }
    return path;
}
