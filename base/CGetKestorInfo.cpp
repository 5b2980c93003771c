/*
 * Reads the client's version and date from an ini file and switches its start at login. The
 * instance is filled on first use and keeps those values until Reload runs again, while the
 * autostart calls go to CXdgAutostart each time. Both parts depend on the same program directory.
 */
#include "CGetKestorInfo.h"

#include "CPathMgr.h"
#include "CXdgAutostart.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QSettings>

namespace {

const QString kAutostartName = QStringLiteral("KESTAPP");
const char kDefaultVersion[] = "6.0.1.066";

// The program's directory: the configuration directory once the paths are set up.
QString ProgramDir()
{
    if (!CPathMgr::ConfigPath().isEmpty())
        return CPathMgr::ConfigPath();
    // Qt gives an empty string here while no application object exists, so callers check for that.
    return QCoreApplication::applicationDirPath();
}

} // namespace

CGetKestorInfo* CGetKestorInfo::GetInstance()
{
    // A local static is initialised once even when threads race for it. The object is never
    // deleted, so it stays usable during shutdown.
    static CGetKestorInfo* const instance = createInstance();
    return instance;
}

CGetKestorInfo* CGetKestorInfo::createInstance()
{
    auto* info = new CGetKestorInfo;
    info->Reload();
    return info;
}

void CGetKestorInfo::Reload()
{
    QString version;
    QString day;
    const QString dir = ProgramDir();
    // Without a known directory the name would resolve against the filesystem root.
    if (!dir.isEmpty()) {
        QSettings ini(dir + QStringLiteral("/KestappCon.ini"), QSettings::IniFormat);
        // Has to come before the first value is read, as the file is parsed with the codec set by
        // then.
        ini.setIniCodec("UTF-8");
        version = ini.value(QStringLiteral("version/ver")).toString();
        day = ini.value(QStringLiteral("daytime/day")).toString();
    }
    // Each value falls back on its own: a file with a version but no day gives that version and
    // today's date.
    m_version = version.isEmpty() ? std::string(kDefaultVersion) : version.toStdString();
    m_daytime = day.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString()
                              : day.toStdString();
}

const std::string CGetKestorInfo::Getm_version() const
{
    return m_version;
}

const std::string CGetKestorInfo::Getm_daytime() const
{
    return m_daytime;
}

bool CGetKestorInfo::getisPowerOn() const
{
    return CXdgAutostart::IsEnabled(kAutostartName);
}

void CGetKestorInfo::setKestorPowerOn()
{
    const QString dir = ProgramDir();
    if (dir.isEmpty()) {
        qWarning("autostart entry not written: the program directory is unknown");
        return;
    }
    CXdgAutostart::Enable(kAutostartName, dir + QStringLiteral("/KestClient"));
}

void CGetKestorInfo::setKestorPowerOff()
{
    CXdgAutostart::Disable(kAutostartName);
}
