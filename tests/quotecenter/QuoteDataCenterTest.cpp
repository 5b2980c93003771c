// The reference-data request center: every kind reaches its own address with its own
// method and fills its own reply object; copies share, moves take, and the last handle
// takes the replies with it.
#include "CHttpQuoteDataCenter.h"
#include "CReqBoardList.h"
#include "CReqBoardStocks.h"
#include "CReqChoiceETF.h"
#include "CReqContract.h"
#include "CReqDividends.h"
#include "CReqGetInfo.h"
#include "CReqGetList.h"
#include "CReqMarginList.h"
#include "CReqMarketHome.h"
#include "CReqMarketLists.h"
#include "CReqQHList.h"
#include "CReqRiskStockList.h"
#include "CReqSelectLists.h"
#include "CReqStockBaseInfo.h"
#include "CReqStockDetail.h"
#include "CReqStockNames.h"
#include "CRspBoardList.h"
#include "CRspBoardStocks.h"
#include "CRspChoiceETF.h"
#include "CRspContract.h"
#include "CRspDividends.h"
#include "CRspGetInfo.h"
#include "CRspGetList.h"
#include "CRspMarginList.h"
#include "CRspMarketHome.h"
#include "CRspMarketLists.h"
#include "CRspQHList.h"
#include "CRspRiskStockList.h"
#include "CRspSelectLists.h"
#include "CRspStockBaseInfo.h"
#include "CRspStockDetail.h"
#include "CRspStockNames.h"
#include "RefDataLoopback.h"

#include <QObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Center = CHttpQuoteDataCenter;
using RefDataTest::CenterLoopback;
using RefDataTest::kApiKeys;

// One kind, in registration order (the rows of kApiKeys): how to take a request and
// how to reach the kind's reply object.
struct Kind
{
    std::function<CHttpRequest&(Center&)> ask;
    std::function<std::shared_ptr<CHttpResponse>(const Center&)> reply;
};

// Turns a typed getter into one that returns the base class, so that all kinds fit in one table.
// lock() gives a shared pointer that keeps the reply object alive while the caller holds it, or an
// empty one if the object is gone.
template <class TRsp>
std::function<std::shared_ptr<CHttpResponse>(const Center&)> Via(std::weak_ptr<TRsp> (Center::*get)() const)
{
    return [get](const Center& center) -> std::shared_ptr<CHttpResponse> { return (center.*get)().lock(); };
}

template <class TReq>
std::function<CHttpRequest&(Center&)> Take(TReq& (Center::*request)())
{
    // The return type must be spelled out: without it the lambda would return by value and try to
    // copy the request, and a QObject cannot be copied.
    return [request](Center& center) -> CHttpRequest& { return (center.*request)(); };
}

// Row i here is paired with kApiKeys[i] by index alone. A new kind needs a row at the same
// position in both tables, otherwise a request is checked against another kind's path and method.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {Take(&Center::RequestMarginList), Via(&Center::GetMarginList)},
        {Take(&Center::RequestStockBaseInfo), Via(&Center::GetStockBaseInfo)},
        {Take(&Center::RequestStockDetail), Via(&Center::GetStockDetail)},
        {Take(&Center::RequestGetList), Via(&Center::GetGetList)},
        {Take(&Center::RequestSelectLists), Via(&Center::GetSelectLists)},
        {Take(&Center::RequestBoardStocks), Via(&Center::GetBoardStocks)},
        {Take(&Center::RequestBoardList), Via(&Center::GetBoardList)},
        {Take(&Center::RequestChoiceETF), Via(&Center::GetChoiceETF)},
        {Take(&Center::RequestStockNames), Via(&Center::GetStockNames)},
        {Take(&Center::RequestGetInfo), Via(&Center::GetGetInfo)},
        {Take(&Center::RequestRiskStockList), Via(&Center::GetRiskStockList)},
        {Take(&Center::RequestMarketLists), Via(&Center::GetMarketLists)},
        {Take(&Center::RequestMarketHome), Via(&Center::GetMarketHome)},
        {Take(&Center::RequestDividends), Via(&Center::GetDividends)},
        {Take(&Center::RequestQHList), Via(&Center::GetQHList)},
        {Take(&Center::RequestContract), Via(&Center::GetContract)},
    };
    return kinds;
}

bool IsDividends(const RefDataTest::ApiKey& key)
{
    return std::string(key.key) == "dividends";
}

// Every call is answered with its own path as the message; the dividends service sends
// no message at all.
void AnswerWithPath(CenterLoopback& loopback)
{
    // Using the path as the message marks each reply with its origin: if one landed in the wrong
    // object, that object would show another kind's path.
    loopback.server.setFallback([](const KestTest::HttpRequestRecord& request) {
        return KestTest::HttpReply::json(R"({"status":0,"message":")" + request.path + R"(","data":[]})");
    });
}

std::string MessageOf(const RefDataTest::ApiKey& key)
{
    // The fallback puts the path into the dividends answer as well, so the empty text expected
    // here means that the dividends reply object must not take the message over.
    return IsDividends(key) ? std::string() : CenterLoopback::PathOf(key).toStdString();
}

// Sends one request of each kind through one center, checking the method, path and reply object
// each time, then reads all replies again at the end to catch any that a later kind overwrote.
TEST(QuoteDataCenter, EveryKindGoesWithItsMethodToItsPathAndFillsItsOwnReply)
{
    CenterLoopback loopback;
    AnswerWithPath(loopback);
    Center& center = *loopback.center;
    // The loops below index both tables with the same i, so unequal lengths have to stop the test
    // here.
    ASSERT_EQ(Kinds().size(), std::size(kApiKeys));

    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        const RefDataTest::ApiKey& key = kApiKeys[i];
        SCOPED_TRACE(key.key);
        const std::shared_ptr<CHttpResponse> reply = Kinds()[i].reply(center);
        ASSERT_TRUE(reply) << "a new center has every reply object";
        // A status of -1 marks an object that has had no reply yet, which keeps it apart from the
        // 0 of a successful one.
        EXPECT_EQ(reply->status, -1.0);
        EXPECT_EQ(reply->message, "");

        // Cleared for each kind, so that the count of 1 and lastRequest() below refer to this
        // request alone.
        loopback.server.clearRequests();
        const RefDataTest::Outcome outcome = RefDataTest::Send(Kinds()[i].ask(center));
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.code, 0) << outcome.message;
        ASSERT_EQ(loopback.server.requestCount(), 1);
        EXPECT_EQ(loopback.server.lastRequest().method, QByteArray(key.post ? "POST" : "GET"));
        EXPECT_EQ(loopback.server.lastRequest().path, CenterLoopback::PathOf(key));
        // The object is filled in place: the pointer taken before the request is the one whose
        // status and message are checked next.
        EXPECT_EQ(Kinds()[i].reply(center), reply) << "one reply object per kind, the same every time";
        EXPECT_EQ(reply->status, 0.0);
        EXPECT_EQ(reply->message, MessageOf(key));
    }
    // No kind's reply went into another kind's object.
    for (std::size_t i = 0; i < Kinds().size(); ++i)
        EXPECT_EQ(Kinds()[i].reply(center)->message, MessageOf(kApiKeys[i])) << kApiKeys[i].key;
}

TEST(QuoteDataCenter, AKeyMissingFromTheTableFailsOnlyItsOwnKind)
{
    // The argument lists the keys to leave out of the address table; the other fifteen kinds keep
    // theirs.
    CenterLoopback loopback({"boardlist"});
    AnswerWithPath(loopback);
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        const RefDataTest::ApiKey& key = kApiKeys[i];
        SCOPED_TRACE(key.key);
        const RefDataTest::Outcome outcome = RefDataTest::Send(Kinds()[i].ask(*loopback.center));
        // Holds for the missing key too: its request must still end, with an error code, and not
        // leave the caller waiting.
        EXPECT_TRUE(outcome.ended);
        const std::shared_ptr<CHttpResponse> reply = Kinds()[i].reply(*loopback.center);
        if (std::string(key.key) == "boardlist") {
            EXPECT_NE(outcome.code, 0);
            // The failed request must not leave a status of 0, which would pass for a successful
            // reply.
            EXPECT_NE(reply->status, 0.0);
        } else {
            EXPECT_EQ(outcome.code, 0) << outcome.message;
            EXPECT_EQ(reply->message, MessageOf(key));
        }
    }
    // Sixteen kinds less the missing one. The board list request thus fails without reaching the
    // server, which the path check below confirms.
    EXPECT_EQ(loopback.server.requestCount(), 15);
    for (const KestTest::HttpRequestRecord& request : loopback.server.requests())
        EXPECT_FALSE(request.path.endsWith("boardlist"));
}

// Reads, in a slot connected directly to SigReply, which request is answering and what
// the shared reply object holds for it at that moment.
class DetailReader : public QObject
{
    Q_OBJECT
public:
    // The center is held by reference and must outlive the reader. The map leads from request id
    // to symbol, so the slot can tell which request is answering without reading the request's own
    // fields.
    DetailReader(const Center& center, std::map<long long, std::string> symbols)
        : m_center(center), m_symbols(std::move(symbols))
    {
    }

    // One line per reply, in the order of arrival, which is part of what the test compares.
    std::vector<std::string> seen;

public slots:
    void OnReply()
    {
        // sender() is null when the slot is called as a plain function and not through a signal.
        const auto* request = qobject_cast<CHttpRequest*>(sender());
        if (!request) {
            // Recorded as a line instead of dropped, so that the final comparison shows it.
            seen.push_back("no sender");
            return;
        }
        // at() throws for an id that is not in the map, so the ids must be the same before sending
        // and in the reply.
        const std::string& symbol = m_symbols.at(request->GetReqID());
        const auto reply = m_center.GetStockDetail().lock();
        std::string line = symbol + ": " + reply->GetStockDetail(symbol, "HKEX").name;
        // Adds each other symbol already present in the shared object. With 09988 stored before
        // 00700 arrives, the line reads "00700: 00700 name, 09988 filed".
        for (const auto& [id, other] : m_symbols) {
            if (other != symbol && reply->HasStockDetail(other, "HKEX"))
                line += ", " + other + " filed";
        }
        seen.push_back(line);
    }

private:
    const Center& m_center;
    std::map<long long, std::string> m_symbols;
};

// Two requests of the same kind share one reply object, so a reader needs the request id to know
// which symbol has just arrived. The server reverses the order of the answers to show that sending
// order is no guide.
TEST(QuoteDataCenter, TwoStockDetailRequestsInFlightAreToldApartByTheirIds)
{
    CenterLoopback loopback;
    // The first request is answered last.
    loopback.server.route("POST", "/quote/detail", [](const KestTest::HttpRequestRecord& request) {
        // The symbol is taken from the posted form, so the name in the answer shows which request
        // it belongs to.
        const QString symbol = request.form().value(QStringLiteral("symbol"));
        KestTest::HttpReply reply = KestTest::HttpReply::json(
            QStringLiteral(R"({"status":0,"data":{"name":"%1 name"}})").arg(symbol).toUtf8());
        // The 400 ms hold back 00700, although it is sent first, so that the answer for 09988
        // overtakes it.
        reply.delayMs = symbol == QLatin1String("00700") ? 400 : 0;
        return reply;
    });
    Center& center = *loopback.center;
    const std::shared_ptr<CRspStockDetail> reply = center.GetStockDetail().lock();

    CReqStockDetail& first = center.RequestStockDetail();
    CReqStockDetail& second = center.RequestStockDetail();
    // Each call must hand out a request object of its own; a shared one would have its symbol
    // overwritten by the second setup below.
    ASSERT_NE(&first, &second);
    ASSERT_NE(first.GetReqID(), second.GetReqID());
    first.m_strSymbol = "00700";
    second.m_strSymbol = "09988";
    first.m_strExchange = second.m_strExchange = "HKEX";

    // The ids are read before anything is sent, because the requests are deleted after their
    // replies.
    DetailReader reader(center, {{first.GetReqID(), "00700"}, {second.GetReqID(), "09988"}});
    // A QPointer turns null when its object is deleted. The plain references first and second
    // dangle from then on and must not be used after the wait.
    const QPointer<CHttpRequest> firstAlive(&first);
    const QPointer<CHttpRequest> secondAlive(&second);
    // With a direct connection the slot runs inside the emission, while the sender still exists
    // and the shared object holds what this reply has just stored.
    QObject::connect(&first, &CHttpRequest::SigReply, &reader, &DetailReader::OnReply, Qt::DirectConnection);
    QObject::connect(&second, &CHttpRequest::SigReply, &reader, &DetailReader::OnReply, Qt::DirectConnection);
    first.Request();
    second.Request();

    EXPECT_TRUE(QTest::qWaitFor([&] { return firstAlive.isNull() && secondAlive.isNull(); }, 15000))
        << "each request is deleted once its slot has returned";
    // The 09988 line has no addition because 00700 was still held back at that moment. The later
    // 00700 line shows that its reply was added beside the earlier detail and did not replace it.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"09988: 09988 name", "00700: 00700 name, 09988 filed"}));
    EXPECT_EQ(center.GetStockDetail().lock(), reply);
}

// Follows one registry through copy, move, self-assignment and destruction. Weak pointers to the
// stock names object serve as the probe: they add no owner, so expired() tells whether any center
// still holds the registry.
TEST(QuoteDataCenter, CopiesShareTheRegistryMovesTakeItAndTheLastHandleEndsIt)
{
    CenterLoopback loopback;
    loopback.Serve("names", R"({"status":0,"data":{"list":{"00700":"腾讯控股"}}})");
    loopback.Serve("lists", R"({"status":0,"data":{"updated_time":"t1","list":[]}})");

    // Kept on the heap so that this handle can be destroyed at a chosen point while the others
    // live on.
    auto copy = std::make_unique<Center>(*loopback.center);
    const std::weak_ptr<CRspStockNames> names = loopback.center->GetStockNames();
    // The pointers from lock() are temporaries that end with the statement, so these comparisons
    // do not prolong the registry's life.
    EXPECT_EQ(copy->GetStockNames().lock(), names.lock());
    ASSERT_TRUE(RefDataTest::Send(copy->RequestStockNames()).ended);
    EXPECT_EQ(loopback.center->GetStockNames().lock()->m_mapNames.at("00700"), "腾讯控股")
        << "the original sees the reply to a request of its copy";

    loopback.center.reset();
    EXPECT_FALSE(names.expired()) << "the copy still holds the registry";
    ASSERT_TRUE(RefDataTest::Send(copy->RequestMarketLists()).ended);
    EXPECT_EQ(copy->GetMarketLists().lock()->m_updatedTime, "t1");

    // The unique_ptr still points to a Center after this; only its registry has passed to moved,
    // so calls on *copy remain possible.
    Center moved(std::move(*copy));
    EXPECT_TRUE(copy->GetStockNames().expired()) << "a moved-from center holds nothing";
    // The two kinds of call differ on an empty center: a getter returns an expired pointer, while
    // asking for a request throws.
    EXPECT_THROW(copy->RequestStockNames(), std::logic_error);
    EXPECT_EQ(moved.GetStockNames().lock(), names.lock());

    *copy = moved; // a moved-from center may be assigned to
    EXPECT_EQ(copy->GetStockNames().lock(), names.lock());
    Center& alias = moved;
    // Both sides are the same object here, so the assignment must not lose the registry while
    // replacing it with itself.
    moved = alias;
    EXPECT_EQ(moved.GetStockNames().lock(), names.lock()) << "assigning a center to itself keeps its registry";

    Center other;
    const std::weak_ptr<CRspStockNames> otherNames = other.GetStockNames();
    EXPECT_NE(otherNames.lock(), names.lock()) << "a new center has a registry of its own";
    // Afterwards the first registry has two holders, *copy and other, while moved is empty.
    other = std::move(moved);
    EXPECT_TRUE(otherNames.expired()) << "move assignment releases the registry held before";
    EXPECT_EQ(other.GetStockNames().lock(), names.lock());

    // This leaves other as the only holder, so the next assignment decides when the registry ends.
    copy.reset();
    EXPECT_FALSE(names.expired());
    // other takes the registry of the temporary and lets go of the first one, whose reply objects
    // must then be gone.
    other = Center();
    EXPECT_TRUE(names.expired()) << "the last handle took the reply objects with it";
}

} // namespace

#include "QuoteDataCenterTest.moc"
