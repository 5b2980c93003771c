// The status bar's request object: live mainland indices from the first index change of the
// process, the US and Hong Kong indices polled from the world-index service and emitted when
// the bar moves to their market (its first one included), and a poll that never piles up
// requests.
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CStatusObj.h"
#include "ListQuoteLoopback.h"
#include "QStringPrint.h"
#include "QuoteApiLoopback.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteCenterTest::ListQuoteLoopback;
using QuoteCenterTest::QuoteApiLoopback;

QByteArray IndexFixture()
{
    QFile file(QStringLiteral(KEST_QUOTECENTER_TEST_DATA "/index/first.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// "<exchange> <code> <last> <change> <percent>/<colour>" of every quote_signal_dyna.
struct DynaLog
{
    explicit DynaLog(CRequestObj* object)
    {
        QObject::connect(object, &CRequestObj::quote_signal_dyna, &scope,
                         [this](CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& c) {
                             const auto& items = info->m_items;
                             lines << QStringLiteral("%1 %2 %3 %4 %5/%6")
                                          .arg(QString::fromStdString(c.exchange), QString::fromStdString(c.code),
                                               items[CDynaShowInfo::LAST_PRICE].text, items[CDynaShowInfo::CHANGE].text,
                                               items[CDynaShowInfo::CHANGE_PERCENT].text)
                                          .arg(items[CDynaShowInfo::LAST_PRICE].colorIndex);
                             msgIds << c.msgID;
                         });
    }
    // What one index change emitted, at once.
    QStringList Change(EStatusIndexType type)
    {
        lines.clear();
        emit CGlobalVar::GetInstance()->Signal_ChangeIndex(type);
        return lines;
    }

    QObject scope;
    QStringList lines;
    QList<int> msgIds;
};

const QStringList kUs = {
    "USINDEX .DJI 33123.457 122.150 0.37%/0",
    "USINDEX .IXIC 12080.510 -152.980 -1.25%/1",
    "USINDEX .INX 4119.580 0.000 0.00%/2",
};
const QStringList kHk = {
    "HKINDEX .HSI 19850.500 -50.120 -0.25%/1",
    "HKINDEX .HSCEI 6705.500 5.500 0.08%/0",
    "HKINDEX .HSCCI 3700.250 -0.750 -0.02%/1",
};

class StatusObjTest : public ListQuoteLoopback
{
protected:
    static KestTest::HttpTestServer& web() { return QuoteApiLoopback::Instance().web(); }
};

TEST_F(StatusObjTest, FirstChangeGoesLiveThenWorldIndicesFollowTheBar)
{
    web().route("GET", QuoteApiLoopback::kIndexPath, HttpReply{200, {}, IndexFixture()});
    CRequestObj* status = GetQuoteAPI()->GetStatusObj();
    ASSERT_NE(status, nullptr);
    // Init's object polls every three seconds; wait for a reply that holds the indices.
    const auto filled = [] {
        return IndexDynaMap.at(instrument_key("HKINDEX", ".HSCCI"))->m_items[CDynaShowInfo::LAST_PRICE].text
            == QStringLiteral("3700.250");
    };
    ASSERT_TRUE(WaitFor(filled, 20000));

    DynaLog bar(status);
    EXPECT_EQ(bar.Change(QUOTECENTER::STATUS_INDEX_US), kUs) << "the first change goes live and shows its market";
    const struct
    {
        const char *market, *code;
    } live[] = {{"SH", "000001"}, {"SZ", "399001"}, {"SZ", "399006"}, {"NASDAQ", "AAPL"}, {"HKSE", "0700"}};
    for (const auto& l : live)
        EXPECT_TRUE(WaitFor([&] { return !Seen(l.market, l.code, vexaproto::Msg_Quotation_ReqStatic, quote::SubOn).isEmpty(); }))
            << l.market << " " << l.code;

    EXPECT_EQ(bar.Change(QUOTECENTER::STATUS_INDEX_HK), kHk);
    EXPECT_EQ(bar.Change(QUOTECENTER::STATUS_INDEX_CN), QStringList());
    EXPECT_EQ(bar.Change(QUOTECENTER::STATUS_INDEX_US), kUs);
    EXPECT_EQ(bar.msgIds.mid(0, 6), (QList<int>{1, 1, 1, 1, 1, 1})) << "default reply contexts";

    // A second object shares the first-change flag: it emits on its first change too, and
    // goes live for nothing.
    const int statics = quotes->requests([](const KestTest::QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqStatic;
    }).size();
    auto second = std::make_unique<CStatusObj>(60000);
    DynaLog other(second.get());
    EXPECT_EQ(bar.Change(QUOTECENTER::STATUS_INDEX_HK), kHk);
    EXPECT_EQ(other.lines, kHk);
    QTest::qWait(200); // nothing is asked again
    EXPECT_EQ(quotes->requests([](const KestTest::QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqStatic;
    }).size(), statics);
    // Cancelling leaves the live indices to the bar.
    status->CancelRequest();
    EXPECT_TRUE(LiveSubscriptions("399006").join(' ').contains(QStringLiteral("399006")));
}

TEST_F(StatusObjTest, OneWorldIndexRequestAtATime)
{
    config.WriteApiUrls(QuoteCenterTest::Section("sina_index", backEnd.baseUrl(), {{"index", "/sina/index"}}));
    HttpReply slow{200, {}, IndexFixture()};
    slow.delayMs = 500;
    backEnd.route("GET", "/sina/index", slow);
    const auto calls = [this] {
        QList<qint64> at;
        for (const HttpRequestRecord& r : backEnd.requests())
            if (r.path == "/sina/index")
                at << r.receivedMs;
        return at;
    };

    auto status = std::make_unique<CStatusObj>(50);
    ASSERT_TRUE(WaitFor([&] { return calls().size() >= 3; }));
    const QList<qint64> slowCalls = calls();
    for (int k = 1; k < slowCalls.size(); ++k)
        EXPECT_GE(slowCalls[k] - slowCalls[k - 1], 450) << "request " << k << " while one was outstanding";

    // A dropped connection ends the request: the next tick asks again at once.
    backEnd.route("GET", "/sina/index", HttpReply::dropped());
    const int inFlight = calls().size();
    ASSERT_TRUE(WaitFor([&] { return calls().size() > inFlight; })) << "the slow request ended";
    const int before = calls().size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().size() - before >= 5; }, 1000))
        << calls().size() - before << " calls within a second";

    status.reset();
}

} // namespace
