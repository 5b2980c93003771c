// The demo's new-share applications: what the subscription history reads per type, and
// revocations that move an application of one account only.
#include "DemoData.h"
#include "DemoIpoDesk.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject Answer(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

class DemoIpoDeskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
        ASSERT_TRUE(data) << error.toStdString();
        desk = std::make_unique<KestDemo::DemoIpoDesk>(
            data->ipo, [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5)); });
    }

    QJsonArray List(const char* token, const char* type)
    {
        const QJsonObject reply =
            Answer(desk->Orders({{"token", token}, {"type", type}, {"page", "1"}, {"page_size", "100"}}));
        EXPECT_EQ(reply["status"].toDouble(), 0);
        return reply["data"].toObject()["list"].toArray();
    }

    QStringList Symbols(const char* token, const char* type)
    {
        QStringList symbols;
        for (const QJsonValue& record : List(token, type))
            symbols << record.toObject()["symbol"].toString();
        return symbols;
    }

    std::unique_ptr<KestDemo::DemoIpoDesk> desk;
};

TEST_F(DemoIpoDeskTest, ApplicationsCoverEveryResult)
{
    QStringList statuses;
    for (const QJsonValue& record : List("a", "1"))
        statuses << record.toObject()["status"].toString();
    EXPECT_EQ(statuses, QStringList({"0", "0", "1", "2", "7"}));
    EXPECT_EQ(Symbols("a", "2"), QStringList({"09988"}));

    const QJsonObject second =
        Answer(desk->Orders({{"token", "a"}, {"type", "1"}, {"page", "2"}, {"page_size", "2"}}));
    EXPECT_EQ(second["data"].toObject()["list"].toArray().at(0).toObject()["symbol"].toString(), "09866");
    EXPECT_EQ(second["data"].toObject()["page_info"].toObject()["total"].toInt(), 5);
    for (const QMap<QString, QString>& bad : {QMap<QString, QString>{{"type", "3"}},
                                              QMap<QString, QString>{{"type", "1"}, {"page", "0"}},
                                              QMap<QString, QString>{{"type", "1"}, {"page_size", "x"}}})
        EXPECT_NE(Answer(desk->Orders(bad))["status"].toDouble(), 0);
}

TEST_F(DemoIpoDeskTest, RevocationMovesTheApplicationOfThatAccount)
{
    struct Case
    {
        const char* label;
        QMap<QString, QString> form;
        double status;
    } cases[] = {
        {"no trade token", {{"token", "a"}, {"exchange", "HKEX"}, {"symbol", "02150"}}, 3},
        {"not revocable on line", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "09866"}}, 2},
        {"other exchange", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "US"}, {"symbol", "02150"}}, 2},
        {"revoked", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "02150"}}, 0},
        {"only once", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "02150"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Answer(desk->Cancel(c.form))["status"].toDouble(), c.status);
    }
    EXPECT_EQ(Symbols("a", "1"), QStringList({"02015", "09866", "06618", "01810"}));
    EXPECT_EQ(Symbols("a", "2"), QStringList({"02150", "09988"}));
    EXPECT_EQ(List("a", "2").at(0).toObject()["cancel_time"].toString(), "2026-12-16 09:30:05");
    EXPECT_EQ(Symbols("b", "1").size(), 5);
    EXPECT_EQ(Symbols("b", "2"), QStringList({"09988"}));
}

} // namespace
