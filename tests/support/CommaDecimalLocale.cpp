#include "CommaDecimalLocale.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <clocale>
#include <cstring>

namespace KestTest {

CommaDecimalLocale::CommaDecimalLocale()
{
    m_saved = std::setlocale(LC_NUMERIC, nullptr);
    m_savedLocPath = qgetenv("LOCPATH");
    m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
        if (TrySet(name))
            return;
    }
    if (!m_scratch.isValid())
        return;
    const QString compiled = m_scratch.filePath("de_DE.UTF-8");
    QProcess localedef;
    localedef.start("localedef", {"-c", "-i", "de_DE", "-f", "UTF-8", compiled});
    if (!localedef.waitForFinished(60000) || !QFileInfo(compiled).isDir())
        return;
    qputenv("LOCPATH", QFile::encodeName(m_scratch.path()));
    m_setLocPath = true;
    TrySet("de_DE.UTF-8");
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_NUMERIC, m_saved.c_str());
    if (m_setLocPath && m_hadLocPath)
        qputenv("LOCPATH", m_savedLocPath);
    else if (m_setLocPath)
        qunsetenv("LOCPATH");
    QLocale::setDefault(m_savedQtLocale);
}

bool CommaDecimalLocale::TrySet(const char* name)
{
    if (!std::setlocale(LC_NUMERIC, name))
        return false;
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        return false;
    }
    m_name = name;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return true;
}

} // namespace KestTest
