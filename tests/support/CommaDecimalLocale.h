#pragma once

#include <QByteArray>
#include <QLocale>
#include <QTemporaryDir>

#include <string>

namespace KestTest {

// Switches the C library's numeric locale to one whose decimal point is a comma, and
// Qt's default locale to German, for one scope, so that a test shows that numbers are
// read and written the same whatever locale the process runs under. When no such locale
// is installed, one is compiled into a scratch folder with localedef (Debian package
// "locales" has the sources). name() is empty when neither worked: skip the check then.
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
    QTemporaryDir m_scratch;
    std::string m_name;
};

} // namespace KestTest
