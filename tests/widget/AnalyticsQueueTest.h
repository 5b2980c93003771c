#pragma once

#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "FrameTestSupport.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace WidgetTest {

// The analytics queue of the process, read where the upload thread would take it from.
// Paths point into a private folder and the deployment settings are empty, so recording
// an event reaches no network and no home directory.
class AnalyticsQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
        CDeployCfg::GetInstance()->Reset();
        TakeAnalyticsEvents();
    }

    void TearDown() override
    {
        TakeAnalyticsEvents();
        CPathMgr::Reset();
    }

    // The one event queued since the last look; a failure when there is not exactly one.
    static std::optional<QJsonObject> OnlyEvent()
    {
        std::vector<QJsonObject> events = TakeAnalyticsEvents();
        if (events.size() != 1) {
            ADD_FAILURE() << events.size() << " events queued";
            return std::nullopt;
        }
        return events.front();
    }

    static QJsonObject Properties(const QJsonObject& event)
    {
        return event.value(QStringLiteral("properties")).toObject();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace WidgetTest
