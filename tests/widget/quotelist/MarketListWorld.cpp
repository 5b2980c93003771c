/*
 * Feeds market lists with made-up instruments and quotes, so that tests know in advance which rows
 * and prices to expect. Small tables of code ranges drive both the HTTP replies for featured and
 * sector lists and the quote server's instrument lists. Prices come from a hash of the code, which
 * keeps sorting, snapshots, previous closes and order books consistent with each other without any
 * stored state. The HTTP routes are set once per suite, before the instrument-list center is first
 * asked for, while the quote answers are set again for each test. The remaining helpers read the
 * server's live subscriptions and the model's rows back in the same "exchange:code" form, so the
 * two can be compared.
 */
#include "MarketListWorld.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CSortListReq.h"
#include "CUserMngCenter.h"
#include "LoginBackEnd.h"
#include "QuoteApiLoopback.h"
#include "QuoteColumnTable.h"
#include "UserLogin.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

namespace QuoteListTest {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

namespace {

// Codes format(first), format(first + 1) … with numbers of `width` digits.
struct Codes
{
    const char* format;
    int first;
    int count;
    int width;

    // The numbers are zero-padded to the width, and the last one is first + count - 1. For
    // example, {"%1", 1, 60, 4} gives 0001 to 0060.
    QStringList List() const
    {
        QStringList codes;
        for (int i = 0; i < count; ++i)
            codes << QString::fromLatin1(format).arg(first + i, width, 10, QLatin1Char('0'));
        return codes;
    }
};

// Market and industry are matched together, so a listing is found only when both equal the
// request's values.
struct Listing
{
    const char* market;
    const char* industry;
    Codes codes;
};

const Listing kListings[] = {
    {"NASDAQ", "", {"Q%1", 0, MarketListWorld::kNasdaqRows, 5}},
    {"NYSE", "", {"N%1", 0, 200, 4}},
    {"HKSE", "MBD", {"%1", 1, 60, 4}},
};

struct Featured
{
    int type; // the request's "type"
    const char* exchange;
    Codes codes;
};

// One table serves both the HTTP featured lists and the sorted-list requests, so the two name the
// same codes. The Hong Kong codes run from 1000 to 1029, clear of the 0001 to 0060 in kListings.
const Featured kFeatured[] = {
    {1, "NYSE", {"C%1", 0, 10, 3}},
    {2, "NASDAQ", {"F%1", 0, 30, 3}},
    {3, "HKSE", {"%1", 1000, 30, 4}},
};

// The sector lists of the board-list call, by its "type": the sectors' exchange and codes.
struct Sectors
{
    int type;
    const char* exchange;
    Codes codes;
};

// These type numbers are separate from those of kFeatured: 2 means Hong Kong sectors here but the
// NASDAQ list there.
const Sectors kSectors[] = {
    {4, "USSECTOR", {"BKU%1", 0, 6, 2}},
    {2, "HKSECTOR", {"BKH%1", 0, 6, 2}},
};

QStringList MarketCodes(const std::string& market, const std::string& industry)
{
    for (const Listing& listing : kListings)
        if (market == listing.market && industry == listing.industry)
            return listing.codes.List();
    // A pair that is not in the table still gets 40 rows, named after the market's first two
    // letters. HKSE with an industry other than "MBD" gives HK000 to HK039.
    QStringList codes;
    for (int i = 0; i < 40; ++i)
        codes << QString::fromStdString(market).left(2) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return codes;
}

// The result points into the static table, so nobody frees it. An unknown type gives null, which
// callers turn into an empty list.
const Featured* FeaturedOf(int type)
{
    for (const Featured& featured : kFeatured)
        if (featured.type == type)
            return &featured;
    return nullptr;
}

// The featured list of a sorted-list industry ("KestSELECTUS" …).
const Featured* FeaturedOfIndustry(const std::string& industry)
{
    if (industry == "KestSELECTCHINA")
        return FeaturedOf(1);
    if (industry == "KestSELECTUS")
        return FeaturedOf(2);
    if (industry == "KestSELECTHK")
        return FeaturedOf(3);
    return nullptr;
}

// Answers two kinds of request. The sorted market returns featured codes ordered by price with the
// exchange appended, such as F007.NASDAQ; other markets return bare codes in table order. An
// unknown featured industry gets an empty reply, not silence.
QList<QByteArray> AnswerList(const QuoteRequest& r)
{
    quote::ResponseInstrumentList body;
    if (r.market() == "OWNSORTMARKET") {
        const Featured* featured = FeaturedOfIndustry(r.text("Industry"));
        if (featured) {
            QStringList codes = featured->codes.List();
            // An OrderBy of 1 puts the highest price first; any other value sorts upwards. The
            // sort is stable, so codes with equal prices keep their table order.
            const bool descending = r.number("OrderBy") == 1;
            std::stable_sort(codes.begin(), codes.end(), [descending](const QString& a, const QString& b) {
                return descending ? MarketListWorld::LastOf(a) > MarketListWorld::LastOf(b)
                                  : MarketListWorld::LastOf(a) < MarketListWorld::LastOf(b);
            });
            for (const QString& code : codes)
                body.add_instrumentdata((code + QLatin1Char('.') + QLatin1String(featured->exchange)).toStdString());
        }
    } else {
        for (const QString& code : MarketCodes(r.market(), r.text("Industry")))
            body.add_instrumentdata(code.toStdString());
    }
    return {QuoteTestServer::reply(r, body)};
}

HttpReply AnswerFeatured(const HttpRequestRecord& request)
{
    // A missing or non-numeric type becomes 0, which matches no table entry, so the reply is a
    // successful one with an empty list.
    const int type = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("type")).toInt();
    QJsonArray list;
    if (const Featured* featured = FeaturedOf(type)) {
        for (const QString& code : featured->codes.List())
            list.append(QJsonObject{{"symbol", code},
                                    {"name", QStringLiteral("精选") + code},
                                    {"exchange", QLatin1String(featured->exchange)},
                                    {"market", QLatin1String(featured->exchange[0] == 'H' ? "HKEX" : "US")},
                                    {"level", "2"},
                                    {"ei", "1"},
                                    {"trade_able", "1"}});
    }
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}};
    return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

HttpReply AnswerSectors(const HttpRequestRecord& request)
{
    const int type = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("type")).toInt();
    QJsonArray list;
    for (const Sectors& sectors : kSectors) {
        if (sectors.type != type)
            continue;
        for (const QString& code : sectors.codes.List())
            list.append(QJsonObject{{"symbol", code},
                                    {"board_name", QStringLiteral("板块") + code},
                                    {"exchange", QLatin1String(sectors.exchange)},
                                    {"board_type", QString::number(type)}});
    }
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}};
    return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace

void MarketListWorld::SetUpTestSuite()
{
    QuoteListWorld::SetUpTestSuite();
    // The featured lists are asked for once, when the instrument-list manager is made: only
    // where no test of the process made it before are they there.
    users().route("GET", "/quote_old/selectlists", AnswerFeatured);
    users().route("GET", "/quote/boardlist", AnswerSectors);
    // The routes above must be in place before this call, since making the center is what triggers
    // the requests.
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    // The outcome is not asserted: if an earlier test already made the center, the lists may stay
    // empty, and the suite goes on after five seconds.
    WaitFor(
        [&] {
            return center->GetInstrumentListSize(Market::SELECT_CHINA) > 0
                && center->GetInstrumentListSize(Market::SELECT_US) > 0
                && center->GetInstrumentListSize(Market::SELECT_HK) > 0
                && center->GetInstrumentListSize(Market::SECTOR_US) > 0
                && center->GetInstrumentListSize(Market::SECTOR_HK) > 0;
        },
        5000);
    QuoteCenterTest::QuoteApiLoopback::StopSharedObjects();
    CSortListReq::GetInstance()->InitSortMap(QuoteListSortMap());
}

void MarketListWorld::SetUp()
{
    QuoteListWorld::SetUp();
    QuoteTestServer& server = quotes();
    server.setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList, AnswerList);
    // Here and in the answers below, only a subscribing request gets a data row. Other requests,
    // such as cancellations, are still answered, but with an empty body.
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        quote::ResponseStatic body;
        if (r.sub() == quote::SubOn) {
            quote::Static* row = body.add_staticdata();
            row->set_exchangeid(r.market());
            row->set_exchangename(r.market());
            row->mutable_tradetime()->set_timezone(8);
            row->set_instrumentid(r.instrument());
            row->set_instrumentname("名" + r.instrument());
            row->set_tradingunit(100);
        }
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    // The previous close is 98% of the last price, so every instrument shows a gain of about
    // 2.04%: a last price of 100.00 against a close of 98.00.
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
        quote::ResponseStatistics body;
        if (r.sub() == quote::SubOn)
            body.add_statisticsdata()->set_precloseprice(LastOf(QString::fromStdString(r.instrument())) * 0.98);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
        quote::ResponseDyna body;
        if (r.sub() == quote::SubOn) {
            quote::Dyna* row = body.add_dynadata();
            const double last = LastOf(QString::fromStdString(r.instrument()));
            row->set_lastprice(last);
            row->set_highestprice(last * 1.01);
            row->set_lowestprice(last * 0.97);
            row->set_volume(123400);
        }
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    // One price level on each side, a cent below and a cent above the last price, so the book
    // always encloses it.
    server.setAnswer(vexaproto::Msg_Quotation_ReqMMP, [](const QuoteRequest& r) {
        quote::ResponseMmp body;
        if (r.sub() == quote::SubOn) {
            const double last = LastOf(QString::fromStdString(r.instrument()));
            quote::Mmp* row = body.add_mmpdata();
            row->add_buyprice(last - 0.01);
            row->add_buyvolume(100);
            row->add_sellprice(last + 0.01);
            row->add_sellvolume(200);
        }
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    for (const int msgId : {int(vexaproto::Msg_Quotation_ReqDynaPre), int(vexaproto::Msg_Quotation_ReqDynaPost)})
        server.answerWith(msgId, quote::ResponseDyna());
    // This state lives in a singleton and would otherwise carry over from one test to the next.
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);
}

void MarketListWorld::TearDown()
{
    // Lists of a test end with it; their cancellations reach the server before the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QuoteListWorld::TearDown();
}

// Gives 10.00 to 909.99 in steps of a cent; a remainder of 12345 becomes 133.45. The same code
// yields the same price wherever it is computed, so tests should call this and not write prices
// out.
double MarketListWorld::LastOf(const QString& code)
{
    return 10.0 + double(qHash(code) % 90000u) / 100.0;
}

// The account must be handed to the back end before the login starts. A failed ASSERT leaves only
// this function, so a caller that depends on the level has to check for fatal failures itself.
void MarketListWorld::LogInLevel(const char* level)
{
    WidgetTest::LoginBackEnd& backEnd = WidgetTest::LoginBackEnd::Get();
    QJsonObject account = WidgetTest::Account("0", kUid, kToken, "T-1");
    account.insert(QStringLiteral("level"), QLatin1String(level));
    backEnd.StartTest(WidgetTest::LoginReply({account}));
    QuoteCenterTest::LogInThroughUserCenter();
    ASSERT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().level, level);
}

QSet<QString> MarketListWorld::LiveDyna()
{
    QSet<QString> live;
    // The last request that is not a heartbeat identifies the connection in use, so subscriptions
    // of earlier connections are not counted.
    const QList<QuoteRequest> all = quotes().requests([](const QuoteRequest& r) { return !r.isHeartbeat(); });
    if (all.isEmpty())
        return live;
    // The status object of the quote library follows the indices and default instruments.
    static const QSet<QString> notLists = {"SH:000001", "SZ:399001", "SZ:399006", "NASDAQ:AAPL", "HKSE:0700"};
    // The colon is part of the prefix so that a message id which merely begins with the same
    // digits does not match.
    const QString prefix = QString::number(vexaproto::Msg_Quotation_ReqDyna) + QLatin1Char(':');
    const QMap<QString, int> subscriptions = quotes().liveSubscriptions(all.last().connectionId);
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        // Keys have the form "id:exchange:code"; the id is dropped, leaving for example
        // "NYSE:N0101".
        const QStringList parts = it.key().split(QLatin1Char(':'));
        const QString key = parts.value(1) + QLatin1Char(':') + parts.value(2);
        if (!notLists.contains(key))
            live << key;
    }
    return live;
}

// Unlike LiveDyna, this takes subscriptions of every message kind and keeps the library's own
// instruments. Only the code is returned, so one code subscribed several times appears once.
QSet<QString> MarketListWorld::LiveCodes()
{
    QSet<QString> live;
    const QList<QuoteRequest> all = quotes().requests([](const QuoteRequest& r) { return !r.isHeartbeat(); });
    if (all.isEmpty())
        return live;
    const QMap<QString, int> subscriptions = quotes().liveSubscriptions(all.last().connectionId);
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it)
        live << it.key().split(QLatin1Char(':')).value(2);
    return live;
}

::testing::AssertionResult MarketListWorld::WaitLiveDyna(const QSet<QString>& expected, int timeoutMs)
{
    // Waits for an exact match: a leftover subscription fails it just as a missing one does.
    if (WaitFor([&] { return LiveDyna() == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    // The set is read afresh for the message, and the differences are sorted because a QSet has no
    // fixed order.
    const QSet<QString> live = LiveDyna();
    QStringList extra = (live - expected).values();
    QStringList missing = (expected - live).values();
    extra.sort();
    missing.sort();
    return ::testing::AssertionFailure() << "live snapshots beyond the expected: " << qPrintable(extra.join(' '))
                                         << "; missing: " << qPrintable(missing.join(' '));
}

// Covers rows from `from` up to but not including `to`. Rows without a key are skipped, so the set
// can be smaller than the range. Its entries are written as in LiveDyna and can be passed to
// WaitLiveDyna as they are.
QSet<QString> MarketListWorld::RowsOf(const CMarketList& list, int from, int to)
{
    QSet<QString> rows;
    for (int row = from; row < to; ++row) {
        instrument_key key;
        if (list.Model()->GetKeyByRow(row, key))
            rows << key.exchange + QLatin1Char(':') + key.code;
    }
    return rows;
}

// Needs the exact row count and returns false on timeout. It says nothing about prices, which have
// to be waited for separately.
bool MarketListWorld::WaitRows(const CMarketList& list, int rows, int timeoutMs)
{
    return WaitFor([&] { return list.Model()->rowCount() == rows; }, timeoutMs);
}

} // namespace QuoteListTest
