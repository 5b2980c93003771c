#pragma once

#include "HttpTestServer.h"
#include "LogRecorder.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class WarnWindow;

// A working folder of its own (the uploader reads "./dmpFileInfo.txt" from there), the
// loopback server as the dump-upload address, and the log.
class UploadFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void SetUploadUrl(const QString& url);
    // Writes a dump into the working folder and returns its whole path.
    QString WriteDump(const QString& name, const QByteArray& bytes);
    void WriteInfo(const QByteArray& content);
    // Builds the window, which reads the input file and starts the upload.
    std::unique_ptr<WarnWindow> StartWindow();
    // Waits for the one upload and for its reply to be handled.
    bool WaitForUpload();
    bool Logged(const QString& text) const;
    QString Log() const;

    // The recorded request as Python's email package parses it (see ParseMultipart.py).
    static QJsonObject ParseWithPython(const KestTest::HttpRequestRecord& request);
    // Resident memory of this process.
    static qint64 ResidentBytes();

    QTemporaryDir m_dir;
    KestTest::HttpTestServer m_server;
    std::unique_ptr<KestTest::LogRecorder> m_log;

private:
    QString m_previousCwd;
};
