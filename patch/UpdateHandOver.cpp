/*
 * Builds and reads the command line that carries an installation folder and a process id to the
 * updater. Build only cleans the paths and formats the id, while Parse does the checking: first
 * the pairs of option and value, then the folder and its files, then the id. The first broken rule
 * ends Parse through Refuse, so a Target comes back only when all of them hold.
 */
#include "UpdateHandOver.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

const QString UpdateHandOver::UpdaterName = QStringLiteral("KestUpdater");
const QString UpdateHandOver::InstallDirOption = QStringLiteral("--install-dir");
const QString UpdateHandOver::ClientPidOption = QStringLiteral("--client-pid");

namespace {

// Lets a failed check set the reason and leave Parse in one statement.
std::optional<UpdateHandOver::Target> Refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

std::optional<pid_t> ParsePid(const QString& text)
{
    // Ten digits hold the largest 32-bit id, 2147483647, and cannot overflow qint64. Checking each
    // character also rules out the signs and blanks that toLongLong would accept.
    if (text.isEmpty() || text.size() > 10
        || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value <= 1 || value > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return static_cast<pid_t>(value);
}

} // namespace

UpdateHandOver::Command UpdateHandOver::Build(const QString& updateFolder, const QString& installDir, qint64 clientPid)
{
    Command command;
    command.program = QDir::cleanPath(updateFolder + QLatin1Char('/') + UpdaterName);
    command.arguments = QStringList{InstallDirOption, QDir::cleanPath(installDir), ClientPidOption,
                                    QString::number(clientPid)};
    return command;
}

std::optional<UpdateHandOver::Target> UpdateHandOver::Parse(const QStringList& arguments, QString* error)
{
    // Optionals tell an option that was not given from one given with an empty value.
    std::optional<QString> dirText;
    std::optional<QString> pidText;
    // Goes in pairs, so a value is never read as an option: "--install-dir --client-pid 7" takes
    // "--client-pid" as the folder and then fails on "7" as an unknown argument.
    for (int i = 0; i < arguments.size(); i += 2) {
        const QString& option = arguments.at(i);
        std::optional<QString>* slot = option == InstallDirOption ? &dirText
                                       : option == ClientPidOption ? &pidText
                                                                   : nullptr;
        if (!slot)
            return Refuse(error, QStringLiteral("unknown argument: %1").arg(option));
        if (*slot)
            return Refuse(error, QStringLiteral("%1 given twice").arg(option));
        if (i + 1 >= arguments.size())
            return Refuse(error, QStringLiteral("%1 lacks its value").arg(option));
        *slot = arguments.at(i + 1);
    }
    if (!dirText)
        return Refuse(error, QStringLiteral("%1 is missing").arg(InstallDirOption));
    if (!pidText)
        return Refuse(error, QStringLiteral("%1 is missing").arg(ClientPidOption));

    if (!QDir::isAbsolutePath(*dirText))
        return Refuse(error, QStringLiteral("installation folder is not absolute: %1").arg(*dirText));
    const QFileInfo dirInfo(*dirText);
    if (!dirInfo.isDir())
        return Refuse(error, QStringLiteral("installation folder does not exist: %1").arg(*dirText));
    // Links are resolved before the comparison with "/", so a link to the root is refused as well.
    // The result is empty if the folder has vanished since the check above.
    const QString installDir = dirInfo.canonicalFilePath();
    if (installDir.isEmpty() || installDir == QLatin1String("/"))
        return Refuse(error, QStringLiteral("installation folder is not usable: %1").arg(*dirText));
    for (const char* name : {"KestClient", "KestappCon.ini"}) {
        if (!IsFile(installDir + QLatin1Char('/') + QLatin1String(name)))
            return Refuse(error, QStringLiteral("installation folder lacks %1: %2").arg(QLatin1String(name), installDir));
    }

    const std::optional<pid_t> pid = ParsePid(*pidText);
    if (!pid)
        return Refuse(error, QStringLiteral("client pid is not a process id above 1: %1").arg(*pidText));

    return Target{installDir, *pid};
}
