/*
 * Tests the C entry get_func_name_wrap and the recorder behind it, which adds one event per call
 * and returns all events of the process as an upload body. Bodies are decoded back to JSON, and
 * since the recorder keeps its events from test to test, the tests count from an earlier total or
 * look at the last event. The final test works on the manager itself and shows what a copy shares
 * with its source.
 */
#include "AnalyticsTestEnv.h"
#include "CPCSystemInfo.h"
#include "CSensorsDataManager_Py.h"
#include "LogRecorder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// One event decodes to a bare object and several to an array; wrapping the object lets callers
// index both alike. A body that is neither gives an array with one empty object, not an empty
// array.
QJsonArray EventsOf(const char* body)
{
    const DecodedUpload upload = DecodeUpload(QByteArray(body));
    EXPECT_TRUE(upload.wellFormed) << body;
    return upload.json.isArray() ? upload.json.array() : QJsonArray{upload.json.object()};
}

// An empty body must be caught before decoding, because EventsOf returns one element even for an
// empty object.
int RecordedSoFar()
{
    const std::string body = CSensorsDataManager_Py::GetInstance()->CreateToServerString_py();
    return body.empty() ? 0 : EventsOf(body.c_str()).size();
}

// The recorder behind the C entry keeps every event of the process, so the
// expectations count from whatever an earlier test left there.
TEST(GetFuncNameWrap, EachCallReturnsTheBodyOfEveryEventRecordedSoFar)
{
    AnalyticsTestEnv env{QString(), QString()};
    const int earlier = RecordedSoFar();

    KestTest::LogRecorder log;
    const std::string firstBody = get_func_name_wrap("install_ok", "203.0.113.9");
    const std::string secondBody = get_func_name_wrap("install_ok", "203.0.113.9");

    // The field name follows the count. With 3 earlier events the first body already holds 4 and
    // uses the list form, so the single form is expected only from a fresh recorder.
    if (earlier == 0) {
        EXPECT_EQ(firstBody.rfind("gzip=0&data=", 0), 0u) << firstBody.substr(0, 20);
    }
    EXPECT_EQ(secondBody.rfind("gzip=0&data_list=", 0), 0u) << secondBody.substr(0, 20);
    const QJsonArray events = EventsOf(secondBody.c_str());
    ASSERT_EQ(events.size(), earlier + 2);
    const QJsonArray firstEvents = EventsOf(firstBody.c_str());
    ASSERT_EQ(firstEvents.size(), earlier + 1);
    for (int i = 0; i < firstEvents.size(); ++i)
        EXPECT_EQ(firstEvents[i], events[i]) << "oldest first, at " << i;

    // Starts at this test's own events: with 3 earlier ones, indexes 3 and 4.
    for (int i = earlier; i < events.size(); ++i) {
        const QJsonObject event = events[i].toObject();
        const QJsonObject properties = event[QStringLiteral("properties")].toObject();
        EXPECT_EQ(event[QStringLiteral("event")], QJsonValue("install_ok"));
        EXPECT_EQ(event[QStringLiteral("distinct_id")], QJsonValue(AnalyticsTestEnv::kDistinctId));
        EXPECT_EQ(event[QStringLiteral("project")], QJsonValue("kestapp"));
        EXPECT_EQ(event[QStringLiteral("token")], QJsonValue(AnalyticsTestEnv::kToken));
        EXPECT_EQ(properties[QStringLiteral("$ip")], QJsonValue("203.0.113.9"));
        EXPECT_EQ(properties[QStringLiteral("$screen_width")], QJsonValue(0));
        EXPECT_EQ(properties[QStringLiteral("$screen_height")], QJsonValue(0));
        EXPECT_FALSE(properties.contains(QStringLiteral("trade_id")));
        EXPECT_FALSE(properties.contains(QStringLiteral("account_type")));
    }

    // Only the event name and the body's size reach the log.
    const QStringList messages = log.Messages();
    EXPECT_TRUE(messages.contains(QStringLiteral("mstr2:install_ok")));
    EXPECT_TRUE(messages.contains(QStringLiteral("resstr_py: %1 bytes").arg(secondBody.size())));
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(QLatin1String("gzip=0"))) << message.toStdString();
}

TEST(GetFuncNameWrap, NullArgumentsCountAsEmptyTexts)
{
    AnalyticsTestEnv env{QString(), QString()};
    const QJsonArray events = EventsOf(get_func_name_wrap(nullptr, nullptr));
    ASSERT_FALSE(events.isEmpty());
    // The new event is the last one, behind whatever other tests recorded.
    const QJsonObject last = events.last().toObject();
    EXPECT_EQ(last[QStringLiteral("event")], QJsonValue(""));
    EXPECT_EQ(last[QStringLiteral("properties")].toObject()[QStringLiteral("$ip")], QJsonValue(""));
    EXPECT_EQ(CSensorsDataManager_Py::GetInstance()->getM_m_pPCSysInfo()->GetPublicIp(), "");
}

TEST(GetFuncNameWrap, TheTextACallReturnedSurvivesACallFromAnotherThread)
{
    AnalyticsTestEnv env{QString(), QString()};
    const char* const mine = get_func_name_wrap("mine", "203.0.113.10");
    const std::string copy = mine;
    // The join comes before the second read of the pointer, so the check is about the text
    // surviving and involves no race.
    std::thread other([] { EXPECT_NE(get_func_name_wrap("theirs", "203.0.113.11"), nullptr); });
    other.join();
    EXPECT_EQ(std::string(mine), copy);
}

TEST(SensorsDataManagerPy, CopiesShareTheDeviceRecordButNotTheList)
{
    CSensorsDataManager_Py* source = CSensorsDataManager_Py::GetInstance();
    auto copy = std::make_unique<CSensorsDataManager_Py>(*source);
    CSensorsDataManager_Py second(*copy);
    EXPECT_EQ(second.getM_m_pPCSysInfo(), source->getM_m_pPCSysInfo());
    // The middle copy is destroyed before the record is used through the second, so the record has
    // to outlive any single holder.
    copy.reset();
    second.getM_m_pPCSysInfo()->SetPublicIp("192.0.2.1");

    const std::string before = source->CreateToServerString_py();
    CSerializeDataToJson bag;
    second.AddEvent_py("copy_only", bag);
    EXPECT_EQ(source->CreateToServerString_py(), before);
    // AddEvent_py writes the finished event back into the bag, which makes the address set on the
    // shared record visible here.
    EXPECT_EQ(bag.getMjsonobj()[QStringLiteral("properties")].toObject()[QStringLiteral("$ip")], QJsonValue("192.0.2.1"));
}

} // namespace
