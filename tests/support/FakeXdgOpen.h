#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace KestTest {

// The PATH of the process while it lives: a folder of its own with an xdg-open that notes
// each address it is given and ends with the chosen code (3 is xdg-open's "no browser
// found"), or with no xdg-open at all.
class FakeXdgOpen
{
public:
    explicit FakeXdgOpen(std::optional<int> exitCode)
        : m_oldPath(qgetenv("PATH"))
    {
        if (exitCode) {
            QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(Log()) + "'\nexit "
                         + QByteArray::number(*exitCode) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~FakeXdgOpen() { qputenv("PATH", m_oldPath); }
    FakeXdgOpen(const FakeXdgOpen&) = delete;
    FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

    // The addresses handed to it so far.
    QStringList Opened() const
    {
        QFile log(Log());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString Log() const { return m_dir.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace KestTest
