#pragma once

#include <QByteArray>
#include <QLocale>

#include <string>

namespace KestTest {

// Switches the C library's numeric locale to one whose decimal point is a comma, and
// Qt's default locale to German, for one scope, so that a test shows that numbers are
// read and written the same whatever locale the process runs under. When no such locale
// is installed, one is compiled with localedef (once per process, into a scratch folder;
// the Debian package "locales" has the sources). name() is empty when neither worked.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    const std::string& name() const { return m_name; }

private:
    bool TrySet(const char* name);

    std::string m_saved;
    QByteArray m_savedLocPath;
    bool m_hadLocPath = false;
    bool m_setLocPath = false;
    QLocale m_savedQtLocale;
    std::string m_name;
};

} // namespace KestTest
