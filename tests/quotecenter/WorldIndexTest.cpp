// The world-index quotes of the status bar, fetched from a loopback service that answers
// in a legacy code page, as iconv writes it.
#include "CDeployCfg.h"
#include "CHttpIndexDataCenter.h"
#include "CReqIndex.h"
#include "CRspIndex.h"
#include "ConfigFolder.h"
#include "HttpTestServer.h"
#include "LogRecorder.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestTest::HttpReply;
using KestTest::HttpTestServer;

// A fixture of data/index in the given code page, every line ended by CR LF.
QByteArray Encoded(const char* fixture, const char* codec)
{
    QFile file(QStringLiteral(KEST_QUOTECENTER_TEST_DATA "/index/") + QLatin1String(fixture));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fixture;
    QByteArray utf8 = file.readAll();
    utf8.replace("\n", "\r\n");

    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                          QLatin1String(codec)});
    iconv.write(utf8);
    iconv.closeWriteChannel();
    EXPECT_TRUE(iconv.waitForFinished(60000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    return iconv.readAllStandardOutput();
}

struct Expected
{
    Index::IndexType type;
    const char* name;
    const char* lastPrice;
    const char* changeRate;
    const char* change;
    int upDown;
};

void ExpectRecords(const CRspIndex& reply, const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        SCOPED_TRACE(int(e.type));
        ASSERT_TRUE(reply.HasIndex(e.type));
        const Index::StIndex index = reply.GetIndex(e.type);
        EXPECT_EQ(index.name, e.name);
        EXPECT_EQ(index.lastPrice, e.lastPrice);
        EXPECT_EQ(index.changeRate, e.changeRate);
        EXPECT_EQ(index.change, e.change);
        EXPECT_EQ(index.GetUpDown(), e.upDown);
    }
}

class WorldIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config.WriteApiUrls(QuoteCenterTest::Section(
            "sina_index", m_server.baseUrl(), {{"index", "/quotes?list=usr_dji,rt_hkHSI"}}));
        m_center = std::make_unique<CHttpIndexDataCenter>();
    }

    void TearDown() override { CDeployCfg::GetInstance()->Reset(); }

    // The service answers body (or reply) to the next refresh.
    void Serve(const HttpReply& reply) { m_server.route("GET", "/quotes", reply); }
    void Serve(const QByteArray& body) { Serve(HttpReply{200, {{"Content-Type", "text/plain"}}, body}); }

    // One refresh as the status bar makes it; true when it reported once and went away.
    bool Refresh()
    {
        CReqIndex& request = m_center->RequestIndex();
        auto replies = std::make_shared<int>(0);
        QObject::connect(&request, &CHttpRequest::SigReply, [replies] { ++*replies; });
        const QPointer<CReqIndex> watched(&request);
        request.Request();
        return QTest::qWaitFor([&watched] { return watched.isNull(); }, 30000) && *replies == 1;
    }

    std::shared_ptr<CRspIndex> Reply() { return m_center->GetIndex().lock(); }

    QuoteCenterTest::ConfigFolder m_config;
    HttpTestServer m_server;
    std::unique_ptr<CHttpIndexDataCenter> m_center;
};

// After the first reply: all six, the last of two assignments winning; the CR LF ends,
// the empty and blank lines and the variable of another index change nothing.
const std::vector<Expected> kFirst = {
    {Index::DJI, "道琼斯", "33123.4567", "0.37", "122.15", 1},
    {Index::IXIC, "纳斯达克", "12080.51", "-1.25", "-152.98", 2},
    {Index::INX, "标普500指数", "4119.58", "0.00", "0.00", 0},
    {Index::HSI, "恒生指数", "19850.50", "-0.25", "-50.12", 2},
    {Index::HSCEI, "国企指数", "6705.50", "0.08", "5.50", 1},
    {Index::HSCCI, "红筹指数", "3700.25", "-0.02", "-0.75", 2},
};

TEST_F(WorldIndexTest, RepliesFillTheSixRecordsAndKeepThoseTheyLack)
{
    EXPECT_FALSE(Reply()->HasIndex(Index::DJI));
    EXPECT_EQ(Reply()->GetIndex(Index::DJI).GetLastPrice(3), "0.000");

    Serve(Encoded("first.txt", "GBK"));
    ASSERT_TRUE(Refresh());
    const KestTest::HttpRequestRecord sent = m_server.lastRequest();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.query, "list=usr_dji,rt_hkHSI");
    EXPECT_EQ(Reply()->status, 0.0);
    ExpectRecords(*Reply(), kFirst);

    // The second reply: the Dow Jones line starts with blanks and the Nasdaq is missing, so
    // both stay; an empty value and an eight-field line still replace their records whole.
    Serve(Encoded("second.txt", "GBK"));
    ASSERT_TRUE(Refresh());
    ExpectRecords(*Reply(), {
                                kFirst[0],
                                kFirst[1],
                                {Index::INX, "标普500指数", "4200.00", " 1.5 ", "62.10", 1},
                                {Index::HSI, "", "", "", "", 0},
                                {Index::HSCEI, "国企指数", "6800.00", "", "100.50", 0},
                                {Index::HSCCI, "红筹指数", "3650.00", "-1.36", "-50.25", 2},
                            });
    const Index::StIndex inx = Reply()->GetIndex(Index::INX);
    EXPECT_EQ(inx.GetLastPrice(3), "4200.000");
    EXPECT_EQ(inx.GetChangeRate(2), "1.50");
    EXPECT_EQ(inx.GetChange(3), "62.100");
    EXPECT_EQ(Reply()->GetIndex(Index::HSI).GetLastPrice(3), "0.000");
    EXPECT_EQ(Reply()->GetIndex(Index::HSCEI).GetChangeRate(2), "0.00");
}

TEST_F(WorldIndexTest, FailedOrEmptyRepliesKeepEveryRecordAndSayWhy)
{
    Serve(Encoded("first.txt", "GBK"));
    ASSERT_TRUE(Refresh());

    struct Case
    {
        const char* label;
        HttpReply reply;
        bool http; // the transfer itself failed
    };
    const Case cases[] = {
        {"server error", HttpReply{500, {}, "var hq_str_usr_dji=\"x,1,1,t,1\";"}, true},
        {"connection dropped", HttpReply::dropped(), true},
        {"page of another kind", HttpReply{200, {}, "<html><body>busy</body></html>"}, false},
        {"empty body", HttpReply{200, {}, ""}, false},
        {"unterminated value", HttpReply{200, {}, "var hq_str_usr_dji=\"x,1,1,t,1;\n"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Serve(c.reply);
        KestTest::LogRecorder log;
        ASSERT_TRUE(Refresh());
        ExpectRecords(*Reply(), kFirst);
        EXPECT_NE(Reply()->status, 0.0);
        EXPECT_FALSE(Reply()->message.empty());
        if (!c.http) {
            EXPECT_TRUE(log.Messages(QtWarningMsg).contains(QStringLiteral(
                "CRspIndex: a world-index reply of %1 bytes holds no index quote").arg(c.reply.body.size())))
                << log.Messages().join('\n').toStdString();
        }
    }
    // A good reply after them reads as one.
    Serve(Encoded("first.txt", "GBK"));
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Reply()->status, 0.0);
    EXPECT_EQ(Reply()->message, "");
}

TEST_F(WorldIndexTest, TheCodecSettingDecidesHowNamesAreRead)
{
    const QByteArray big5 = Encoded("big5.txt", "BIG5");
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"indexTextCodec": "BIG5"})"));
    Serve(big5);
    ASSERT_TRUE(Refresh());
    ExpectRecords(*Reply(), {{Index::HSI, "恆生指數", "20000.00", "0.50", "100.00", 1}});

    // Read as GBK, the same bytes give another name; the numbers are ASCII either way.
    CDeployCfg::GetInstance()->Reset();
    ASSERT_TRUE(Refresh());
    EXPECT_NE(Reply()->GetIndex(Index::HSI).name, "恆生指數");
    EXPECT_EQ(Reply()->GetIndex(Index::HSI).lastPrice, "20000.00");
}

TEST_F(WorldIndexTest, WithoutAnAddressTheRequestFailsAndChangesNothing)
{
    m_config.WriteApiUrls({});
    CHttpIndexDataCenter unconfigured;
    CReqIndex& request = unconfigured.RequestIndex();
    auto codes = std::make_shared<QList<int>>();
    QObject::connect(&request, &CHttpRequest::SigResponse,
                     [codes](int code, const std::string&) { codes->append(code); });
    const QPointer<CReqIndex> watched(&request);
    request.Request();
    ASSERT_TRUE(QTest::qWaitFor([&watched] { return watched.isNull(); }, 30000));
    ASSERT_EQ(codes->size(), 1);
    EXPECT_NE(codes->first(), 0);
    const std::shared_ptr<CRspIndex> reply = unconfigured.GetIndex().lock();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->HasIndex(Index::DJI));
    EXPECT_EQ(m_server.requestCount(), 0);
}

} // namespace
