#pragma once

#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoHttpService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace DemoTest {

// The demo's own data files, as the back end reads them.
inline KestDemo::DemoData RepositoryData()
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    EXPECT_TRUE(data) << error.toStdString();
    return data.value_or(KestDemo::DemoData());
}

// Writes the configuration the back end writes for service into folder/demo and returns the
// named file of it (empty, with a failure, when it cannot be written or read).
inline QByteArray WrittenConfigFile(const KestDemo::DemoHttpService& service, const KestDemo::DemoData& data,
                                    const QDir& folder, const char* name)
{
    QString error;
    const bool written = KestDemo::DemoConfigWriter::Write(
        folder.filePath(QStringLiteral("demo")),
        {service.baseUrl(), service.routes(), 1, 2, data.passwordPrefix, service.pageUrls()}, &error);
    EXPECT_TRUE(written) << error.toStdString();
    QFile file(folder.filePath(QStringLiteral("demo/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace DemoTest
