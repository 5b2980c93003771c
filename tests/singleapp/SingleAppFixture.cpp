/*
 * Builds the private environment of a test and the names expected in it. SetUp() changes the
 * variables of the test process itself, for peers created there, and TearDown() puts the saved
 * values back; Environment() makes a separate set for child programs. Both point to the same
 * runtime folder, so SocketPath() holds for either.
 */
#include "SingleAppFixture.h"

#include <QCryptographicHash>
#include <QDir>

#include <sys/stat.h>

void SingleAppFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir().mkpath(RuntimeBase()));
    ::chmod(QFile::encodeName(RuntimeBase()).constData(), 0700);
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    m_oldSession = qgetenv("XDG_SESSION_ID");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeBase()));
    qputenv("XDG_SESSION_ID", Session.toUtf8());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
}

void SingleAppFixture::TearDown()
{
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    qputenv("XDG_CACHE_HOME", m_oldCache);
    qputenv("XDG_SESSION_ID", m_oldSession);
}

QString SingleAppFixture::RuntimeBase() const
{
    return m_dir.filePath(QStringLiteral("run"));
}

QString SingleAppFixture::SocketPath(const QString& socketName, const QString& session) const
{
    return RuntimeBase() + QStringLiteral("/kest-instance/") + socketName + QLatin1Char('-') + session;
}

const QString SingleAppFixture::Session = QStringLiteral("c7");

QProcessEnvironment SingleAppFixture::Environment(const QString& session) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_SESSION_ID"), session);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeBase());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    // Lets the programs open windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

quint16 Crc16Iso3309(const QByteArray& bytes)
{
    quint16 crc = 0xffff;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
    }
    return quint16(crc ^ 0xffff);
}

QString IdDigest(const QByteArray& id)
{
    // Eight bytes give 16 characters.
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).left(8).toHex());
}
