/*
 * Replaces an installation by exchanging two sibling folders, after testing that the file system
 * allows it. All paths are derived once from the installation path, and the methods keep no other
 * state, so what happened earlier is read from disk. CanSwitch clears old probe folders and tries
 * a real exchange on new ones; Switch then does the same exchange on the working folder, which
 * must be filled by then. Each removal goes through Remove, which checks the disk again
 * afterwards.
 */
#include "InstallationSwitch.h"

#include "FileOperations.h"
#include "UpdateLog.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Exchange(const fs::path& a, const fs::path& b)
{
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// Errors other than ENOENT count as present, so a path that cannot be inspected is not reported as
// gone. A dangling link is present too, because lstat does not follow it.
bool Present(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// fsync of a folder, so that a rename in it is on disk.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// "/opt/app" gives "/opt/app.temp.work" and "/opt/app.temp.work.probe-a"; with a trailing "/" the
// working folder would land inside the installation. m_probes is built from m_working, so it must
// stay declared after it.
InstallationSwitch::InstallationSwitch(const fs::path& installation)
    : m_installation(installation)
    , m_parent(installation.parent_path())
    , m_working(installation.string() + ".temp.work")
    , m_probes{m_working.string() + ".probe-a", m_working.string() + ".probe-b"}
{
}

bool InstallationSwitch::CanSwitch(QString* why) const
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    struct stat install {};
    struct stat parent {};
    // lstat refuses an installation that is itself a link: the exchange would swap the link, not
    // the folder behind it.
    if (::lstat(m_installation.c_str(), &install) != 0 || !S_ISDIR(install.st_mode))
        return refuse(QStringLiteral("the installation is not a folder: %1").arg(Text(m_installation)));
    // A mount point has another st_dev than its parent, and a rename cannot cross file systems.
    if (::stat(m_parent.c_str(), &parent) != 0 || install.st_dev != parent.st_dev)
        return refuse(QStringLiteral("the installation is not on the file system of its parent folder: %1")
                          .arg(Text(m_installation)));

    // Fixed names: a run killed while they exist leaves them where the next run looks.
    for (const fs::path& probe : m_probes) {
        if (!Remove(probe))
            return refuse(QStringLiteral("a folder of an earlier run cannot be removed: %1").arg(Text(probe)));
    }
    // Keeps the first failure's errno, which the rmdir calls below may overwrite before the
    // message is built.
    int error = 0;
    bool made = true;
    for (const fs::path& probe : m_probes) {
        if (made && ::mkdir(probe.c_str(), 0700) != 0) {
            error = errno;
            made = false;
        }
    }
    const bool swapped = made && Exchange(m_probes[0], m_probes[1]);
    if (made && !swapped)
        error = errno;
    for (const fs::path& probe : m_probes)
        ::rmdir(probe.c_str());
    if (!made)
        return refuse(QStringLiteral("no folder can be made beside the installation in %1: %2")
                          .arg(Text(m_parent), ErrorText(error)));
    if (!swapped)
        return refuse(QStringLiteral("folders in %1 cannot be swapped: %2").arg(Text(m_parent), ErrorText(error)));
    return true;
}

bool InstallationSwitch::RemoveWorking() const
{
    return Remove(m_working);
}

bool InstallationSwitch::RemoveLeftovers() const
{
    bool removed = true;
    // Remove stands before && so that a failure does not skip the remaining paths.
    for (const fs::path& path : {m_working, m_probes[0], m_probes[1]})
        removed = Remove(path) && removed;
    return removed;
}

bool InstallationSwitch::Remove(const fs::path& path) const
{
    // Needed first, since ensure_remove_recursive gives -1 for a missing path, which here is
    // success.
    if (!Present(path))
        return true;
    FileOperations parent(m_parent);
    if (parent.ensure_remove_recursive(path) != 0 || Present(path)) {
        UpdateLog("cannot be removed beside the installation: " + path.string());
        return false;
    }
    return true;
}

bool InstallationSwitch::Switch(QString* why) const
{
    // A crash or power loss after the swap must find the new files whole on disk.
    const int fd = ::open(m_working.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    if (!Exchange(m_working, m_installation)) {
        const int error = errno;
        if (why)
            *why = QStringLiteral("the installation cannot be swapped with %1: %2").arg(Text(m_working), ErrorText(error));
        return false;
    }
    SyncFolder(m_parent);
    return true;
}
