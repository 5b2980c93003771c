/*
 * Looks for a numeric locale with a decimal comma, first among those installed and then by
 * compiling one, and puts the old state back on destruction. The constructor saves the C locale
 * and LOCPATH before TrySet changes anything, and the destructor relies on those copies. These
 * settings belong to the whole process, so overlapping instances must end in reverse order of
 * creation.
 */
#include "CommaDecimalLocale.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstring>

namespace KestTest {

namespace {

// Compiles de_DE.UTF-8 once per process into a scratch folder kept until the process
// ends; empty when that is not possible.
QString CompiledLocaleFolder()
{
    static const QString folder = [] {
        static QTemporaryDir scratch;
        if (!scratch.isValid())
            return QString();
        const QString compiled = scratch.filePath("de_DE.UTF-8");
        QProcess localedef;
        localedef.start("localedef", {"-c", "-i", "de_DE", "-f", "UTF-8", compiled});
        if (!localedef.waitForFinished(60000) || !QFileInfo(compiled).isDir())
            return QString();
        return scratch.path();
    }();
    return folder;
}

} // namespace

CommaDecimalLocale::CommaDecimalLocale()
{
    // Copied into a string, because a later setlocale call may overwrite the buffer this points
    // to.
    m_saved = std::setlocale(LC_NUMERIC, nullptr);
    m_savedLocPath = qgetenv("LOCPATH");
    m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
        if (TrySet(name))
            return;
    }
    const QString folder = CompiledLocaleFolder();
    if (folder.isEmpty())
        return;
    qputenv("LOCPATH", QFile::encodeName(folder));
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
    // A locale can be accepted and still use another decimal sign; the saved one then returns, so
    // a failed try leaves nothing changed.
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        return false;
    }
    m_name = name;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return true;
}

} // namespace KestTest
