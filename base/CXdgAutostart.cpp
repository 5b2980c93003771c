/*
 * Turns a program's start at login on or off through a desktop entry in the user's autostart
 * folder. Enable writes the entry, Disable deletes it, and IsEnabled reads it back, so the file is
 * the only state. All three find it through EntryPath and must be given the same name.
 */
#include "CXdgAutostart.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

QString ConfigHome()
{
    // The XDG base-directory rules ignore relative values.
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return fromEnv;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Value of `key` in the [Desktop Entry] group; null when absent.
QString EntryValue(const QByteArray& content, const QString& key)
{
    // A line that opens with "[" starts or ends the group, so a key of the same name in another
    // group is not taken. The first match wins.
    bool inGroup = false;
    const QString prefix = key + QLatin1Char('=');
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = (line == kGroup);
            continue;
        }
        if (inGroup && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return QString();
}

} // namespace

QString CXdgAutostart::EntryPath(const QString& name)
{
    return ConfigHome() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

bool CXdgAutostart::IsEnabled(const QString& name)
{
    QFile file(EntryPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    // A missing key gives a null string, which differs from "true", so an entry without Hidden
    // goes on to the Exec test.
    if (EntryValue(content, QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return false;
    const QString exec = EntryValue(content, QStringLiteral("Exec"));
    return !exec.isEmpty() && exec != QLatin1String("0")
        && exec.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

bool CXdgAutostart::Enable(const QString& name, const QString& program)
{
    const QString path = EntryPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the entry only in commit, so a failed
    // write leaves the former entry whole.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const QString entry = kGroup + QStringLiteral("\nType=Application\nName=") + name
            + QStringLiteral("\nExec=") + ExecValue(program) + QLatin1Char('\n');
        file.write(entry.toUtf8());
        if (file.commit())
            return true;
    }
    qWarning().noquote() << "autostart entry cannot be written:" << path << file.errorString();
    return false;
}

bool CXdgAutostart::Disable(const QString& name)
{
    const QString path = EntryPath(name);
    // No entry is already the wanted state and counts as success.
    if (!QFile::exists(path) || QFile::remove(path))
        return true;
    qWarning().noquote() << "autostart entry cannot be removed:" << path;
    return false;
}

// Example: /opt/a$b becomes "/opt/a\$b", quotes included, after the first pass and "/opt/a\\$b"
// after the second. A percent sign is doubled, since a single one would start a field code in
// Exec.
QString CXdgAutostart::ExecValue(const QString& program)
{
    // Quoting rule of the Exec key first, then the general string escapes,
    // which readers undo in the opposite order.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // Added after the loop, so that these outer quotes are not escaped themselves.
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');

    QString escaped;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}
