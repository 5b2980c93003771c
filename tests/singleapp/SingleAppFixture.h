#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Gives the test and the programs it starts a private runtime and cache folder of their
// own, so no test meets the machine's instances or another test's.
class SingleAppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The login session that Environment() gives the programs.
    static const QString Session;

    QString RuntimeBase() const;
    // Where the lock and the socket named `socketName` and the session live.
    QString SocketPath(const QString& socketName, const QString& session = Session) const;
    // For a program of login session `session`.
    QProcessEnvironment Environment(const QString& session = Session) const;

    QTemporaryDir m_dir;

private:
    QByteArray m_oldRuntime;
    QByteArray m_oldCache;
    QByteArray m_oldSession;
};

// CRC-16 of ISO 3309 (X.25), written from its definition: the 16-bit checksum that once
// told instances apart.
quint16 Crc16Iso3309(const QByteArray& bytes);

// The part of the socket name that stands for the id: the first 8 bytes of its SHA-256 in
// lower-case hexadecimal.
QString IdDigest(const QByteArray& id);
