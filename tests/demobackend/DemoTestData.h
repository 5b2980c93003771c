#pragma once

#include "DemoData.h"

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

} // namespace DemoTest
