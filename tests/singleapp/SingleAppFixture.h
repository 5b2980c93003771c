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

    QString RuntimeBase() const;
    // Where the lock and the socket of `socketName` live.
    QString SocketPath(const QString& socketName) const;
    QProcessEnvironment Environment() const;

    QTemporaryDir m_dir;

private:
    QByteArray m_oldRuntime;
    QByteArray m_oldCache;
};

// CRC-16 of ISO 3309 (X.25), written from its definition, as the socket name needs it.
quint16 Crc16Iso3309(const QByteArray& bytes);
