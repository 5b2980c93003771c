/*
 * Turns the program arguments into a configuration folder and derives the single-instance id and
 * the cache folder from it, an empty folder standing for the installed layout in both.
 */
#include "CClientOptions.h"

#include <QDir>
#include <QFile>

CClientOptions CClientOptions::Parse(const QStringList& arguments, QString* error)
{
    static const QString kConfigDir = QStringLiteral("--config-dir");
    CClientOptions options;
    QStringList unknown;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // As the last argument, with no value after it, the bare option fails this test and the
        // next one and is reported as unknown.
        if (argument == kConfigDir && i + 1 < arguments.size()) {
            options.configDir = arguments.at(++i);
        } else if (argument.startsWith(kConfigDir + QLatin1Char('='))) {
            options.configDir = argument.mid(kConfigDir.size() + 1);
        } else {
            unknown << argument;
        }
    }
    // Relative spellings of a folder must yield one InstanceId. An empty value skips this, since
    // QDir would turn it into the working directory.
    if (!options.configDir.isEmpty())
        options.configDir = QDir(options.configDir).absolutePath();
    if (error)
        *error = unknown.isEmpty() ? QString()
                                   : QStringLiteral("unknown arguments ignored: %1").arg(unknown.join(QLatin1Char(' ')));
    return options;
}

QString CClientOptions::InstanceId() const
{
    static const QString kInstalled = QStringLiteral("KestClient");
    return configDir.isEmpty() ? kInstalled : kInstalled + QLatin1Char(' ') + configDir;
}

QString CClientOptions::CacheHome() const
{
    return configDir.isEmpty() ? QString() : configDir + QStringLiteral("/cache");
}

void CClientOptions::ApplyCacheHome() const
{
    const QString folder = CacheHome();
    if (!folder.isEmpty())
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
}
