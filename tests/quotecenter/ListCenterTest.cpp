// The instrument-list manager against a loopback back end: the lists it asks for when
// made and after login, the watch list's groups and pinned top, local changes of the watch
// list with their signals, the order sent back, drags, the multi-chart list, rolling
// through a list, sector constituents, pinning and unpinning, and the per-view list
// objects (market lists from a loopback quote server).
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CInstrumentListObj.h"
#include "COptionalMngCenter.h"
#include "CStepManager.h"
#include "CUserMngCenter.h"
#include "CDeployCfg.h"
#include "ConfigFolder.h"
#include "HttpTestServer.h"
#include "LogRecorder.h"
#include "QuoteApiLoopback.h"
#include "RefDataLoopback.h"
#include "UserLogin.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteCenterTest::LogInThroughUserCenter;
using Market::EMarketType;

// A manager of the test's own; the process-wide one would keep state between tests.
class ListCenter : public CInstrumentListCenter
{
public:
    ListCenter() : CInstrumentListCenter(nullptr) {}
};

// Gives exchange and code joined by a slash, with the name as a third part when there is one.
// {"HKSE","0700"} gives "HKSE/0700", and the same key with a name gives "HKSE/0700/腾讯控股". The
// comparisons therefore also show whether a key has gained or lost its name, and whether the
// letter case of the exchange was kept.
QString Text(const instrument_key& key)
{
    return key.exchange + QLatin1Char('/') + key.code + (key.name.isEmpty() ? QString() : QLatin1Char('/') + key.name);
}

QStringList Texts(const std::vector<instrument_key>& keys)
{
    QStringList texts;
    for (const instrument_key& key : keys)
        texts << Text(key);
    return texts;
}

QStringList ListOf(const CInstrumentListCenter& center, EMarketType type)
{
    std::vector<instrument_key> keys;
    // The result of GetInstrument is dropped here, so a list that does not exist and one that
    // exists but is empty both read as an empty list. Tests that need to tell the two apart call
    // GetInstrument or GetInstrumentListSize themselves.
    center.GetInstrument(type, keys);
    return Texts(keys);
}

// Every signal of a manager, as text, in order.
class Signals : public QObject
{
public:
    // Recording starts with construction, so tests create this object after the fill whose signals
    // they don't want to see. Sender and receiver live in the test's thread, which makes the
    // connections direct: a text is in the list before the emitting call returns, and signals of
    // different kinds keep their relative order.
    explicit Signals(CInstrumentListCenter& center)
    {
        using C = CInstrumentListCenter;
        // List types appear as their enum numbers. As the expectations below show, 25 is the whole
        // watch list, 26 the US group, 27 the Hong Kong group, 28 the other markets and 29 the
        // futures, so "size 27=3" means that three Hong Kong rows are held.
        connect(&center, &C::Signal_Optional_Size_Change, this,
                [this](EMarketType type, int size) { seen << QStringLiteral("size %1=%2").arg(int(type)).arg(size); });
        connect(&center, &C::Signal_Add_One_Optional, this, [this](const instrument_key& k) { seen << "add " + Text(k); });
        connect(&center, &C::Signal_Del_One_Optional, this, [this](const instrument_key& k) { seen << "del " + Text(k); });
        connect(&center, &C::Signal_Instrument_Index_Change, this, [this](const instrument_key& k, int row) {
            seen << QStringLiteral("row %1 %2").arg(Text(k)).arg(row);
        });
        // This signal also carries the list type, and its text has "in <type>" to tell it from the
        // plain row signal above. A drag inside a group gives one plain text and two of these, one
        // for the group and one for the whole list.
        connect(&center, &C::Signal_Instrument_Index_Change_ex, this,
                [this](const instrument_key& k, EMarketType type, int row) {
                    seen << QStringLiteral("row %1 in %2 %3").arg(Text(k)).arg(int(type)).arg(row);
                });
        connect(&center, &C::Signal_Const_Stock_List_Update, this,
                [this](const std::vector<instrument_key>& keys) { seen << "sector " + Texts(keys).join(','); });
    }

    // Grows for as long as the object lives. Tests with several steps look at the tail with mid()
    // or compare the size instead of clearing it.
    QStringList seen;
};

// The back ends the manager talks to, on one loopback server: the reference-data calls at
// "/<section>/<key>" (RefDataTest::kApiKeys), the watch list at "/optional/<key>" and the
// login at "/user/login". Unrouted calls get an empty accepted reply.
class ListBackEnd : public ::testing::Test
{
protected:
    static constexpr const char* kPrefix = "Kx7-test_pfx.15";

    // The entry object's quote data center, for the market lists, made before any test's
    // configuration folder.
    static void SetUpTestSuite() { QuoteCenterTest::QuoteApiLoopback::Instance(); }

    // The addresses are written before the watch-list centre is reloaded, and TearDown keeps the
    // same order. The user centre is reset as well, because these singletons outlive a test and a
    // login of an earlier one would otherwise supply a token here.
    void SetUp() override
    {
        QJsonObject root;
        for (const RefDataTest::ApiKey& key : RefDataTest::kApiKeys) {
            const QString section = QLatin1String(key.section);
            // Several keys can belong to one section, so the calls gathered so far are read back
            // from the root before the next one is added. QJsonObject hands out copies: building a
            // fresh object here would leave each section with its last key alone.
            QJsonObject api = root.value(section).toObject().value(QStringLiteral("api")).toObject();
            api.insert(QLatin1String(key.key), QLatin1Char('/') + QLatin1String(key.key));
            // The section becomes part of the domain and the key part of the call, so section
            // "quote" with key "boardlist" arrives as "/quote/boardlist". That is what lets tests
            // route and count by path.
            root[section] = QJsonObject{{"domain", server.url(QLatin1Char('/') + section)}, {"api", api}};
        }
        root["optional"] = QJsonObject{{"domain", server.url("/optional")},
                                       {"api", QJsonObject{{"add", "/add"}, {"del", "/del"}, {"modify", "/modify"},
                                                           {"lists", "/lists"}}}};
        root["user"] = QJsonObject{{"domain", server.url("/user")}, {"api", QJsonObject{{"login", "/login"}}}};
        config.WriteApiUrls(root);
        CUserMngCenter::GetInstance()->Reset();
        COptionalMngCenter::GetInstance()->Reload();
        server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"data":{}})"); });
    }

    void TearDown() override
    {
        // The manager goes first, while the server and the configuration it was made with still
        // stand. After that the process-wide centres are put back, so that the next test starts
        // without a login or this server's addresses.
        center.reset();
        CUserMngCenter::GetInstance()->Reset();
        CDeployCfg::GetInstance()->Reset();
        config.WriteApiUrls({});
        COptionalMngCenter::GetInstance()->Reload();
    }

    // Stores a login reply of the current broker with this token.
    void LogIn(const QByteArray& token)
    {
        // The deployment data has to be loaded and the login route set before the login is made.
        // An ASSERT in a helper leaves the helper alone and not the calling test, so after a
        // failure here the test still runs on, with its result already marked as failed.
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")") + kPrefix + "\"}"));
        server.route("POST", "/user/login",
                     HttpReply::json(R"({"status":0,"info":"ok","data":{"list":[{"token":")" + token + R"("}]}})"));
        CUserMngCenter::GetInstance()->Reset();
        LogInThroughUserCenter();
        // Confirms that the token of the reply was stored for the current broker. Tests that
        // expect the token in a request form depend on it, and a failed login would otherwise show
        // up as a puzzling difference in a form.
        ASSERT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token, token.toStdString());
    }

    // Requests that arrived at a path, in order.
    QList<HttpRequestRecord> At(const QByteArray& path) const
    {
        // Compares the bare path; query or body fields are read through form(). The result holds
        // copies of the records, so one taken earlier does not grow when further requests arrive.
        // Positions and counts run from the last clearRequests().
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : server.requests())
            if (request.path == path)
                found << request;
        return found;
    }
    bool WaitAt(const QByteArray& path, int count) const
    {
        // The count is a total and not a number of new requests, which is why callers pass an
        // earlier size plus one. The wait runs the event loop, which the manager's network calls
        // need. It ends when a request has arrived, not when its reply was handled, so tests wait
        // for a signal or a log line before they check effects of the reply.
        return QTest::qWaitFor([&] { return At(path).size() >= count; }, 15000);
    }

    // A manager whose construction requests have all arrived. Their answers fill lists that
    // a test reads only after waiting for them.
    ListCenter& MakeCenter()
    {
        // Counting from the present total lets a test call this repeatedly, as the refusal test
        // does. The seven are two sector lists, one futures list, three selections and one risk
        // list; a manager that asks for more or less at its start needs this number changed.
        const int before = server.requestCount();
        // The new manager is built before the assignment destroys the old one, so for a moment
        // both exist. References returned by earlier calls and anything connected to the old
        // manager are finished after this line.
        center = std::make_unique<ListCenter>();
        EXPECT_TRUE(server.waitForRequests(before + 7));
        return *center;
    }

    // Fills the watch list from a list reply of these rows.
    void FillWatchList(const QByteArray& rows)
    {
        // The route stays in place after the call, so a later request for the watch list gets the
        // same rows until another route replaces it. The rows are the text of a JSON array; "[]"
        // is a valid, empty watch list.
        server.route("GET", "/optional/lists",
                     HttpReply::json(R"({"status":0,"data":{"updated_time":"1","list":)" + rows + "}}"));
        const int before = At("/optional/lists").size();
        // The spy is set up before the request so that no size signal is missed. A list reply
        // gives five of them, one for each of the four groups and one for the whole list, also
        // when a group is empty. Waiting for all five means that every group has been rebuilt when
        // this returns.
        QSignalSpy filled(center.get(), &CInstrumentListCenter::Signal_Optional_Size_Change);
        center->ReqUserMarketList();
        ASSERT_TRUE(WaitAt("/optional/lists", before + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return filled.size() == 5; }, 15000));
    }

    KestTest::HttpTestServer server;
    QuoteCenterTest::ConfigFolder config;
    // Declared last, so it would be destroyed before the server and the configuration folder even
    // if TearDown had not already released it. Empty until MakeCenter is called, which has to come
    // before FillWatchList.
    std::unique_ptr<ListCenter> center;
};

// Hong Kong stock, futures, mixed-case Hong Kong stock, pinned US stock, unknown and
// mainland exchanges, a row without exchange, a repeat and a pinned Hong Kong stock.
const QByteArray kWatchRows = R"([
    {"symbol":"0700","exchange":"HKSE","name":"腾讯控股","is_top":"0"},
    {"symbol":"HSI2406","exchange":"HKEX"},
    {"symbol":"0005","exchange":"hkse"},
    {"symbol":"AAPL","exchange":"NASDAQ","is_top":"1"},
    {"symbol":"X1","exchange":"XYZ"},
    {"symbol":"600000","exchange":"SH"},
    {"symbol":"NOEX"},
    {"symbol":"0700","exchange":"HKSE"},
    {"symbol":"0388","exchange":"HKSE","is_top":"1"}
])";

TEST_F(ListBackEnd, ConstructionAsksForSectorsFuturesSelectionsAndRiskWithTheCurrentToken)
{
    // Path and decoded form of every request of a new manager, sorted.
    auto sent = [this] {
        QStringList requests;
        for (const HttpRequestRecord& r : server.requests()) {
            EXPECT_EQ(r.method, "GET") << r.path.constData();
            QStringList fields;
            const QMap<QString, QString> form = r.form();
            // QMap iterates in key order, so the fields come out alphabetically however the
            // manager put them together: the futures request reads "exchange= symbol= token=...".
            // Empty fields stay visible as "name=".
            for (auto it = form.begin(); it != form.end(); ++it)
                fields << it.key() + QLatin1Char('=') + it.value();
            requests << QString::fromLatin1(r.path) + QLatin1Char(' ') + fields.join(QLatin1Char(' '));
        }
        // The requests run side by side and may arrive in any order. Both this list and the
        // expected one are sorted, so the comparison checks content and repeats but not the order
        // of arrival.
        requests.sort();
        return requests;
    };
    auto expected = [](const QString& token) {
        QStringList requests = {
            "/quote/boardlist type=4",
            "/quote/boardlist type=2",
            "/quote/qhlist exchange= symbol= token=" + token,
            "/quote_old/selectlists type=1",
            "/quote_old/selectlists type=2",
            "/quote_old/selectlists type=3",
            "/quote/riskstocklist exchange=ALL",
        };
        requests.sort();
        return requests;
    };

    // Before login the token is empty.
    MakeCenter();
    EXPECT_EQ(sent(), expected(""));
    EXPECT_EQ(server.requestCount(), 7);

    // The token contains "&" and "=", which separate fields in a query. Sent without encoding it
    // would fall apart into two fields, "token=tok" and "en=1"; the decoded form must give it back
    // whole.
    LogIn("tok&en=1");
    // Drops the first manager's seven requests and also the login itself, a POST that would fail
    // the check for GET in the lambda above.
    server.clearRequests();
    MakeCenter();
    EXPECT_EQ(sent(), expected("tok&en=1"));
}

TEST_F(ListBackEnd, SectorAndSelectionRepliesFillTheirOwnListsWhateverTheirOrder)
{
    // The US sectors' reply comes last, so that only the request id can tell the two apart.
    server.route("GET", "/quote/boardlist", [](const HttpRequestRecord& r) {
        // Type 4 asks for the US sectors and type 2 for the Hong Kong ones, both at the same path.
        // If replies were matched by the order of the calls, the delayed reply would end up in the
        // wrong list.
        if (r.form().value("type") == "4") {
            HttpReply reply = HttpReply::json(R"({"status":0,"data":{"list":[
                {"exchange":"USSECTOR","symbol":"BK1001","board_name":"云计算"},
                {"exchange":"USSECTOR","symbol":"BK1002"}]}})");
            reply.delayMs = 300;
            return reply;
        }
        return HttpReply::json(R"({"status":0,"data":{"list":[{"exchange":"HKSECTOR","symbol":"BK2001"}]}})");
    });
    server.route("GET", "/quote_old/selectlists", [](const HttpRequestRecord& r) {
        // The asked type is written into the exchange of each row, so a list shows which request
        // filled it: type 1 must give "SEL1/..." in the China selection, 2 in the US and 3 in the
        // Hong Kong one. The rows also test filtering: A, one without exchange, B and A again must
        // leave A and B.
        const QByteArray type = r.form().value("type").toUtf8();
        return HttpReply::json(R"({"status":0,"data":{"list":[{"exchange":"SEL)" + type + R"(","symbol":"A"},
            {"symbol":"NOEXCHANGE"},{"exchange":"SEL)" + type + R"(","symbol":"B"},
            {"exchange":"SEL)" + type + R"(","symbol":"A"}]}})");
    });
    ListCenter& lists = MakeCenter();
    // Waits for the US sectors because their reply is the delayed one; the others were answered
    // without delay and are expected to be in place by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.GetInstrumentListSize(Market::SECTOR_US) == 2; }, 15000));

    EXPECT_EQ(ListOf(lists, Market::SECTOR_US), (QStringList{"USSECTOR/BK1001", "USSECTOR/BK1002"}));
    EXPECT_EQ(ListOf(lists, Market::SECTOR_HK), QStringList{"HKSECTOR/BK2001"});
    EXPECT_EQ(ListOf(lists, Market::SELECT_CHINA), (QStringList{"SEL1/A", "SEL1/B"}));
    EXPECT_EQ(ListOf(lists, Market::SELECT_US), (QStringList{"SEL2/A", "SEL2/B"}));
    EXPECT_EQ(ListOf(lists, Market::SELECT_HK), (QStringList{"SEL3/A", "SEL3/B"}));
    // The vector starts with an entry to show that GetInstrument empties its output even when it
    // returns false. The watch list was not asked for in this test, so no list of that type
    // exists.
    std::vector<instrument_key> none{{"KEPT", "1"}};
    EXPECT_FALSE(lists.GetInstrument(Market::OPTIONAL_ALL, none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(lists.GetInstrumentListSize(Market::NYSE_LIST), 0);
}

TEST_F(ListBackEnd, RefusedOrFailedListRepliesFillNothing)
{
    // The keys are pointers and the map orders them by address, so the cases run in no fixed order
    // and each must stand by itself. The refused reply and the server error carry a usable row on
    // purpose: a reader that ignored the status or the HTTP code would put "E/S" into a list.
    const std::map<const char*, HttpReply> cases = {
        {"refused", HttpReply::json(R"({"status":1,"info":"no","data":{"list":[{"exchange":"E","symbol":"S"}]}})")},
        {"not JSON", HttpReply::json("<html>")},
        {"server error", HttpReply::json(R"({"status":0,"data":{"list":[{"exchange":"E","symbol":"S"}]}})", 500)},
        {"dropped", HttpReply::dropped()},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // No route is set in this test, so the fallback answers all seven calls with the case's
        // reply. The capture with its own initialiser is needed because a structured binding
        // cannot be captured by name before C++20.
        server.setFallback([reply = reply](const HttpRequestRecord&) { return reply; });
        // Has to exist before the manager is made, or early warnings would be missed. The seven
        // warnings prove that the replies were read; without that wait the lists could be empty
        // merely because nothing had come yet.
        KestTest::LogRecorder log;
        ListCenter& lists = MakeCenter();
        // All seven answers of the construction have been read and turned down.
        ASSERT_TRUE(QTest::qWaitFor(
            [&log] { return log.Messages(QtWarningMsg).filter(QStringLiteral("nothing changes")).size() == 7; }, 15000))
            << log.Messages().join('\n').toStdString();
        for (const EMarketType type : {Market::SECTOR_US, Market::SECTOR_HK, Market::SELECT_CHINA, Market::SELECT_US,
                                       Market::SELECT_HK}) {
            std::vector<instrument_key> keys;
            EXPECT_FALSE(lists.GetInstrument(type, keys)) << int(type);
        }
        server.clearRequests();
    }
}

TEST_F(ListBackEnd, WatchListReplyFillsTheGroupsWithThePinnedFirst)
{
    LogIn("T-1");
    MakeCenter();
    Signals seen(*center);
    FillWatchList(kWatchRows);

    // The watch list and the risk list, with the token.
    const HttpRequestRecord ask = At("/optional/lists").value(0);
    EXPECT_EQ(ask.method, "GET");
    EXPECT_EQ(ask.form(), (QMap<QString, QString>{{"token", "T-1"}}));
    // The first risk-list request came from the construction and the second from asking for the
    // watch list, which fetches the risk list again.
    ASSERT_TRUE(WaitAt("/quote/riskstocklist", 2));

    // AAPL and 0388 are pinned and come first, in the order of the reply; the rest follow in
    // theirs. The row without an exchange and the second 0700 are gone. The exchange keeps its
    // spelling, as in "hkse/0005", and the name sent with 0700 is not kept in the key.
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL),
              (QStringList{"NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"}));
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_HK), (QStringList{"HKSE/0388", "HKSE/0700", "hkse/0005"}));
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_US), QStringList{"NASDAQ/AAPL"});
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_FUTURES), QStringList{"HKEX/HSI2406"});
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_OTHER), (QStringList{"XYZ/X1", "SH/600000"}));
    // The groups report in the order Hong Kong, US, others, futures, and the whole list comes
    // last. The four group sizes add up to the total: 3 + 1 + 2 + 1 = 7.
    EXPECT_EQ(seen.seen, (QStringList{"size 27=3", "size 26=1", "size 28=2", "size 29=1", "size 25=7"}));

    EXPECT_TRUE(center->GetInstrumentIsTop({"HKSE", "0388"}));
    EXPECT_FALSE(center->GetInstrumentIsTop({"HKSE", "0700"}));
    // A pin is looked up by exchange, code and name together, so the same instrument with a name
    // does not count as pinned.
    EXPECT_FALSE(center->GetInstrumentIsTop({"HKSE", "0388", "名称"}));
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_ALL), 2);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_HK), 1);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_FUTURES), 0);
    EXPECT_TRUE(center->HasOptional("HKSE", "0005"));
    // This lookup ignores the letter case of the exchange, so "Hkse" finds the row of "HKSE" and
    // "HKSE" the one stored as "hkse". The code must match exactly: "0700" is not found as
    // "00700", although the order sent to the back end uses the five-digit form.
    EXPECT_TRUE(center->HasOptional("Hkse", "0700"));
    EXPECT_FALSE(center->HasOptional("HKSE", "00700"));

    // A later list replaces everything, the pins too; a refused one keeps it.
    FillWatchList(R"([{"symbol":"TSLA","exchange":"NASDAQ"}])");
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), QStringList{"NASDAQ/TSLA"});
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_HK), QStringList{});
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_ALL), 0);
    EXPECT_FALSE(center->GetInstrumentIsTop({"HKSE", "0388"}));

    server.route("GET", "/optional/lists", HttpReply::json(R"({"status":3,"info":"busy"})"));
    KestTest::LogRecorder log;
    center->ReqUserMarketList();
    // Two fills came before, so this is the third request. Its arrival says nothing about the
    // reply; the warning waited for next shows that the refusal was read, and only then does an
    // unchanged list mean anything.
    ASSERT_TRUE(WaitAt("/optional/lists", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter("watch list refused").isEmpty(); }));
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), QStringList{"NASDAQ/TSLA"});
}

TEST_F(ListBackEnd, AddingAndRemovingKeepsThePinnedBlockAndSignalsTheSizes)
{
    struct Case
    {
        const char* name;
        std::function<void(CInstrumentListCenter&)> change;
        QStringList all;
        QStringList group; // the list of the changed instrument's group
        EMarketType groupType;
        // An addition reports the changed group's size, then the instrument, then the total. A
        // removal reports all four group sizes and the total before the instrument, even where
        // nothing matched, as the case of the three texts shows with its unchanged sizes and a
        // "del" text.
        QStringList signalled;
    };
    const instrument_key tencent("HKSE", "0700");
    // An added instrument goes in behind the pins of each list it enters. With AAPL and 0388
    // pinned, 1810 gets row 2 of the whole list, but row 1 of the Hong Kong list, which has one
    // pin. VOD goes to row 0 of the other markets, where nothing is pinned.
    const QList<Case> cases = {
        {"an unpinned one goes after the pinned block",
         [](auto& c) { c.AddOneOptional({"HKSE", "1810"}); },
         {"NASDAQ/AAPL", "HKSE/0388", "HKSE/1810", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"},
         {"HKSE/0388", "HKSE/1810", "HKSE/0700", "hkse/0005"},
         Market::OPTIONAL_HK,
         {"size 27=4", "add HKSE/1810", "size 25=8"}},
        {"a pinned one goes to the top",
         [](auto& c) {
             // Removing from the list does not remove the pin. When 0388 is added again it still
             // counts as pinned and goes to row 0, ahead of AAPL, instead of back to its old place
             // at row 1.
             c.DelOneOptional({"HKSE", "0388"});
             c.AddOneOptional({"HKSE", "0388"});
         },
         {"HKSE/0388", "NASDAQ/AAPL", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"},
         {"HKSE/0388", "HKSE/0700", "hkse/0005"},
         Market::OPTIONAL_HK,
         {"size 27=2", "size 26=1", "size 28=2", "size 29=1", "size 25=6", "del HKSE/0388", "size 27=3",
          "add HKSE/0388", "size 25=7"}},
        {"a group without a list gets one",
         [](auto& c) {
             // HSI2406 is the sole futures row, so its removal takes that group to 0. GC then
             // enters at row 0 of the futures and at row 2 of the whole list, behind the two pins.
             c.DelOneOptional({"HKEX", "HSI2406"});
             c.AddOneOptional({"COMEX", "GC"});
         },
         {"NASDAQ/AAPL", "HKSE/0388", "COMEX/GC", "HKSE/0700", "hkse/0005", "XYZ/X1", "SH/600000"},
         {"COMEX/GC"},
         Market::OPTIONAL_FUTURES,
         {"size 27=3", "size 26=1", "size 28=2", "size 29=0", "size 25=6", "del HKEX/HSI2406", "size 29=1",
          "add COMEX/GC", "size 25=7"}},
        {"one held already stays where it is",
         [&](auto& c) { c.AddOneOptional(tencent); },
         {"NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"},
         {"HKSE/0388", "HKSE/0700", "hkse/0005"},
         Market::OPTIONAL_HK,
         {}},
        {"removal needs all three texts",
         [](auto& c) { c.DelOneOptional({"HKSE", "0700", "腾讯控股"}); },
         {"NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"},
         {"HKSE/0388", "HKSE/0700", "hkse/0005"},
         Market::OPTIONAL_HK,
         {"size 27=3", "size 26=1", "size 28=2", "size 29=1", "size 25=7", "del HKSE/0700/腾讯控股"}},
        {"an unknown exchange is another market's",
         [](auto& c) { c.AddOneOptional({"LSE", "VOD"}); },
         {"NASDAQ/AAPL", "HKSE/0388", "LSE/VOD", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"},
         {"LSE/VOD", "XYZ/X1", "SH/600000"},
         Market::OPTIONAL_OTHER,
         {"size 28=3", "add LSE/VOD", "size 25=8"}},
    };
    MakeCenter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full list again. The reply also rebuilds the pins, so a change
        // made by one case does not reach the next. The recorder is created after it, which keeps
        // the fill's five size signals out of the comparison.
        FillWatchList(kWatchRows);
        Signals seen(*center);
        c.change(*center);
        EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), c.all);
        EXPECT_EQ(ListOf(*center, c.groupType), c.group);
        EXPECT_EQ(seen.seen, c.signalled);
    }
}

TEST_F(ListBackEnd, OrderGoesToTheBackEndAsCodeAndMarketGroupWithThePins)
{
    LogIn("T-2");
    MakeCenter();
    FillWatchList(kWatchRows);
    center->SynTopDataToServer();
    ASSERT_TRUE(WaitAt("/optional/modify", 1));
    const HttpRequestRecord sync = At("/optional/modify").value(0);
    EXPECT_EQ(sync.method, "POST");
    // The suffix follows the group and not the exchange text: Hong Kong stocks in either spelling
    // get ".HKEX" and a code filled up to five digits, 0700 becoming 00700, while a future on HKEX
    // gets ".FU" and keeps its code. US stocks get ".US", SH gets ".SHA", and an unknown exchange
    // leaves nothing after the dot, as in "X1.".
    EXPECT_EQ(sync.form(),
              (QMap<QString, QString>{
                  {"token", "T-2"},
                  {"symbol", "AAPL.US,00388.HKEX,00700.HKEX,HSI2406.FU,00005.HKEX,X1.,600000.SHA"},
                  {"top", "AAPL.US,00388.HKEX"},
              }));

    // An empty watch list sends empty lists; a refused reply changes nothing here.
    server.route("POST", "/optional/modify", HttpReply::json(R"({"status":5,"info":"no"})"));
    FillWatchList("[]");
    KestTest::LogRecorder log;
    center->SynTopDataToServer();
    ASSERT_TRUE(WaitAt("/optional/modify", 2));
    // With nothing to send, both fields are still present with empty values. The comparison of the
    // whole form would fail if the manager left them out.
    EXPECT_EQ(At("/optional/modify").value(1).form(),
              (QMap<QString, QString>{{"token", "T-2"}, {"symbol", ""}, {"top", ""}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter("did not store").isEmpty(); }));
    EXPECT_EQ(center->GetInstrumentListSize(Market::OPTIONAL_ALL), 0);
}

TEST_F(ListBackEnd, DragMovesInItsListAndBesideTheSameNeighbourInTheWholeList)
{
    struct Case
    {
        const char* name;
        EMarketType type;
        instrument_key moved;
        instrument_key target;
        int from;
        int to;
        QStringList list; // the dragged list afterwards
        QStringList all;
        QStringList signalled;
        // Says whether the drag must send the new order. Drags that are turned down must change no
        // list, give no signal and send nothing.
        bool synced;
    };
    const QStringList all = {"NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406",
                             "hkse/0005",   "XYZ/X1",    "SH/600000"};
    // In the whole list the instrument goes next to the target, behind it when dragged down and
    // before it when dragged up. Dragging 0388 from row 0 to row 2 of the Hong Kong list puts it
    // behind 0005. In the whole list, with 0388 taken out, 0005 is at row 3, so 0388 lands at row
    // 4, as the last signal says. Valid rows of that three-row list are 0 to 2, so a drag to 3 is
    // refused.
    const QList<Case> cases = {
        {"down in the Hong Kong list", Market::OPTIONAL_HK, {"HKSE", "0388"}, {"hkse", "0005"}, 0, 2,
         {"HKSE/0700", "hkse/0005", "HKSE/0388"},
         {"NASDAQ/AAPL", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "HKSE/0388", "XYZ/X1", "SH/600000"},
         {"row HKSE/0388 2", "row HKSE/0388 in 27 2", "row HKSE/0388 in 25 4"}, true},
        {"up in the other markets' list", Market::OPTIONAL_OTHER, {"SH", "600000"}, {"XYZ", "X1"}, 1, 0,
         {"SH/600000", "XYZ/X1"},
         {"NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "SH/600000", "XYZ/X1"},
         {"row SH/600000 0", "row SH/600000 in 28 0", "row SH/600000 in 25 5"}, true},
        {"in the whole list alone", Market::OPTIONAL_ALL, {"SH", "600000"}, {"NASDAQ", "AAPL"}, 6, 0,
         {"SH/600000", "NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1"},
         {"SH/600000", "NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1"},
         {"row SH/600000 0", "row SH/600000 in 25 0"}, true},
        {"not a watch list", Market::SELECT_US, {"SH", "600000"}, {"XYZ", "X1"}, 1, 0, {}, all, {}, false},
        {"row that does not hold the instrument", Market::OPTIONAL_HK, {"HKSE", "0388"}, {"hkse", "0005"}, 1, 2,
         {"HKSE/0388", "HKSE/0700", "hkse/0005"}, all, {}, false},
        {"row past the end", Market::OPTIONAL_HK, {"HKSE", "0388"}, {"hkse", "0005"}, 0, 3,
         {"HKSE/0388", "HKSE/0700", "hkse/0005"}, all, {}, false},
    };
    MakeCenter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillWatchList(kWatchRows);
        const int syncs = At("/optional/modify").size();
        Signals seen(*center);
        center->DragSort(c.type, c.moved, c.target, c.from, c.to);
        EXPECT_EQ(ListOf(*center, c.type), c.list);
        EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), c.all);
        EXPECT_EQ(seen.seen, c.signalled);
        if (c.synced) {
            ASSERT_TRUE(WaitAt("/optional/modify", syncs + 1));
            // Seven instruments are joined by six commas, so this checks that the complete watch
            // list is sent even after a drag within one group.
            EXPECT_EQ(At("/optional/modify").last().form().value("symbol").count(','), c.all.size() - 1);
        } else {
            QTest::qWait(50); // nothing is sent
            EXPECT_EQ(At("/optional/modify").size(), syncs);
        }
    }
}

TEST_F(ListBackEnd, MultiChartListTakesNineFromTheStartRowAndWraps)
{
    QByteArray rows = "[";
    for (int i = 0; i < 12; ++i)
        rows += (i ? "," : "") + QByteArray(R"({"exchange":"NASDAQ","symbol":"S)") + QByteArray::number(i) + "\"}";
    rows += "]";
    MakeCenter();
    FillWatchList(rows);
    auto names = [](std::initializer_list<int> numbers) {
        QStringList texts;
        for (const int n : numbers)
            texts << QStringLiteral("NASDAQ/S%1").arg(n);
        return texts;
    };
    struct Case
    {
        EMarketType type;
        int start;
        QStringList expected;
    };
    // Row 8 of 12 gives 8 to 11, then 0 to 4, which is nine. Row 12 is one past the end and, like
    // -1, gives an empty list, as does a type that holds no rows.
    const QList<Case> cases = {
        {Market::OPTIONAL_US, 0, names({0, 1, 2, 3, 4, 5, 6, 7, 8})},
        {Market::OPTIONAL_ALL, 8, names({8, 9, 10, 11, 0, 1, 2, 3, 4})},
        {Market::OPTIONAL_US, 11, names({11, 0, 1, 2, 3, 4, 5, 6, 7})},
        {Market::OPTIONAL_US, 12, {}},
        {Market::OPTIONAL_US, -1, {}},
        {Market::OPTIONAL_HK, 0, {}},
        {Market::SELECT_US, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 start %2").arg(int(c.type)).arg(c.start).toStdString());
        // Fills the chart list with a known, valid choice first. Without it the cases that expect
        // nothing could pass on a list that had simply been empty all along; here they show that
        // an unusable start row clears it.
        center->UpdateMultiMinKlineList(Market::OPTIONAL_US, 3); // an earlier list goes
        center->UpdateMultiMinKlineList(c.type, c.start);
        std::vector<instrument_key> keys{{"KEPT", "1"}};
        center->GetMultiMinKlineList(keys);
        EXPECT_EQ(Texts(keys), c.expected);
    }

    // A list shorter than nine is taken whole, from the start row round to the one before.
    FillWatchList(R"([{"exchange":"HKSE","symbol":"1"},{"exchange":"HKSE","symbol":"2"},
                      {"exchange":"HKSE","symbol":"3"}])");
    center->UpdateMultiMinKlineList(Market::OPTIONAL_HK, 1);
    std::vector<instrument_key> keys;
    center->GetMultiMinKlineList(keys);
    EXPECT_EQ(Texts(keys), (QStringList{"HKSE/2", "HKSE/3", "HKSE/1"}));
}

TEST_F(ListBackEnd, RollingMovesThroughTheCurrentMarketsListAndWraps)
{
    server.route("GET", "/quote_old/selectlists", [](const HttpRequestRecord& r) {
        const QByteArray type = r.form().value("type").toUtf8();
        return HttpReply::json(R"({"status":0,"data":{"list":[{"exchange":"S)" + type
                               + R"(","symbol":"A"},{"exchange":"S)" + type + R"(","symbol":"B"}]}})");
    });
    MakeCenter();
    // The three rows belong to three different groups, so rolling from one to the next shows that
    // the watch-list market walks the whole list and not a single group.
    FillWatchList(R"([{"exchange":"HKSE","symbol":"1"},{"exchange":"SH","symbol":"2"},{"exchange":"NYSE","symbol":"3"}])");
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->GetInstrumentListSize(Market::SELECT_HK) == 2; }, 15000));

    struct Case
    {
        // EMarkeType is a different enum from EMarketType: this one is the current market held by
        // the step manager, and the manager under test has to find the list that goes with it.
        EMarkeType market;
        instrument_key shown;
        bool up;
        QString next; // empty: nothing is shown anew
    };
    // Up goes to the row before and down to the row after, wrapping at both ends: up from HKSE/1
    // at row 0 gives NYSE/3 at row 2. The shown instrument is found by exchange and code, so SH/2
    // with a name still rolls on to NYSE/3. If the list lacks it, as with SZ/2, or the market has
    // no list, the instrument stays.
    const QList<Case> cases = {
        {EMarkeType_Optional, {"HKSE", "1"}, true, "NYSE/3"},
        {EMarkeType_Optional, {"NYSE", "3"}, false, "HKSE/1"},
        {EMarkeType_Optional, {"SH", "2", "浦发银行"}, false, "NYSE/3"},
        {EMarkeType_Optional, {"SH", "2"}, true, "HKSE/1"},
        {EMarkeType_Optional, {"SZ", "2"}, true, ""},
        {EMarkeType_FeaturedUS, {"S2", "A"}, true, "S2/B"},
        {EMarkeType_FeaturedHK, {"S3", "B"}, false, "S3/A"},
        {EMarkeType_ChinaConcept, {"S1", "A"}, false, "S1/B"},
        {EMarkeType_FeaturedUS, {"S1", "A"}, false, ""},
        {EMarkeType_None, {"HKSE", "1"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((Text(c.shown) + QStringLiteral(" in market %1").arg(int(c.market))).toStdString());
        CStepManager::GetInstance()->SetCurMarket(c.market);
        // Market and instrument are set before the spy exists, so the spy counts what the roll
        // does and not this preparation.
        CGlobalVar::GetInstance()->SetInstrument(c.shown);
        QSignalSpy shown(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument);
        c.up ? center->RollUp() : center->RollDown();
        if (c.next.isEmpty()) {
            EXPECT_EQ(shown.size(), 0);
            EXPECT_EQ(Text(CGlobalVar::GetInstance()->GetInstrument()), Text(c.shown));
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(Text(CGlobalVar::GetInstance()->GetInstrument()), c.next);
        }
    }
    // The step manager is shared by the whole process, so the market is set back for the tests
    // that follow.
    CStepManager::GetInstance()->SetCurMarket(EMarkeType_None);
}

TEST_F(ListBackEnd, SectorConstituentsArriveForTheLatestSectorOnly)
{
    server.route("GET", "/quote/boardstocks", [](const HttpRequestRecord& r) {
        const QMap<QString, QString> form = r.form();
        if (form.value("code") == "REFUSED")
            return HttpReply::json(R"({"status":1,"info":"no"})");
        // The reply builds its first code from the request, so a signal shows which call it
        // answers: sector BK1 of USSECTOR, asked with type 4, comes back as "BK1-4". The row
        // without an exchange must be left out of the signal.
        HttpReply reply = HttpReply::json(R"({"status":0,"data":{"list":[{"exchange":"NASDAQ","symbol":")"
                                          + form.value("code").toUtf8() + "-" + form.value("type").toUtf8()
                                          + R"("},{"symbol":"NOEX"},{"exchange":"HKSE","symbol":"0700"}]}})");
        if (form.value("code") == "SLOW")
            reply.delayMs = 300;
        return reply;
    });
    MakeCenter();
    Signals seen(*center);

    center->ReqConstStockList({"USSECTOR", "BK1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.seen.size() == 1; }, 15000));
    EXPECT_EQ(seen.seen.value(0), "sector NASDAQ/BK1-4,HKSE/0700");

    center->ReqConstStockList({"HKSECTOR", "BK2", "名称"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.seen.size() == 2; }, 15000));
    EXPECT_EQ(seen.seen.value(1), "sector NASDAQ/BK2-2,HKSE/0700");

    // A slower answer to an earlier call is not passed on; neither is a refusal.
    center->ReqConstStockList({"USSECTOR", "SLOW"});
    center->ReqConstStockList({"HKSECTOR", "BK3"});
    // The total of four is BK1, BK2, SLOW and BK3. Both of the last calls have then reached the
    // server, so the slow reply is really on its way and its absence later is a result of the
    // manager's choice.
    ASSERT_TRUE(WaitAt("/quote/boardstocks", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.seen.size() >= 3; }, 15000));
    QTest::qWait(500); // the slower answer comes 300 ms late and must not be passed on
    EXPECT_EQ(seen.seen.mid(2), QStringList{"sector NASDAQ/BK3-2,HKSE/0700"});
    KestTest::LogRecorder log;
    center->ReqConstStockList({"HKSECTOR", "REFUSED"});
    ASSERT_TRUE(WaitAt("/quote/boardstocks", 5));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !log.Messages(QtWarningMsg).filter("sector constituents refused").isEmpty(); }, 15000));
    EXPECT_EQ(seen.seen.size(), 3);

    // Other instruments are no sectors: nothing is asked.
    center->ReqConstStockList({"HKSE", "0700"});
    // The sector exchange must match in letter case, unlike the exchange in the watch-list lookup,
    // and the code must not be empty. None of the three calls may add to the five requests counted
    // so far.
    center->ReqConstStockList({"ussector", "BK1"});
    center->ReqConstStockList({"USSECTOR", ""});
    QTest::qWait(100); // nothing is asked
    EXPECT_EQ(At("/quote/boardstocks").size(), 5);
    EXPECT_EQ(At("/quote/boardstocks").value(0).form(), (QMap<QString, QString>{{"code", "BK1"}, {"type", "4"}}));
}

// P, Q, R and S of Hong Kong among a US and a mainland stock, none pinned.
const QByteArray kPinRows = R"([
    {"symbol":"AAPL","exchange":"NASDAQ"},
    {"symbol":"0700","exchange":"HKSE"},
    {"symbol":"0005","exchange":"HKSE"},
    {"symbol":"0388","exchange":"HKSE"},
    {"symbol":"1810","exchange":"HKSE"},
    {"symbol":"600000","exchange":"SH"}
])";

TEST_F(ListBackEnd, PinAndUnpinLeaveAtOnceAndReturnAfterAPauseInWhichEventsFlow)
{
    struct Step
    {
        const char* name;
        bool pin;
        instrument_key key;
        QStringList hk;  // the Hong Kong list afterwards
        QStringList all; // the whole list afterwards
        QString top;     // the pins as sent
    };
    const instrument_key p("HKSE", "0700"), q("HKSE", "0005"), r("HKSE", "1810");
    // The newest pin goes to the top: after P, pinning Q gives Q, P and then the rest. Unpinning Q
    // while R and P stay pinned puts it at row 2, directly behind them, and not back at the place
    // it had before it was pinned. The steps build on each other, so their order matters.
    const QList<Step> steps = {
        {"pin P", true, p, {"HKSE/0700", "HKSE/0005", "HKSE/0388", "HKSE/1810"},
         {"HKSE/0700", "NASDAQ/AAPL", "HKSE/0005", "HKSE/0388", "HKSE/1810", "SH/600000"}, "00700.HKEX"},
        {"pin Q", true, q, {"HKSE/0005", "HKSE/0700", "HKSE/0388", "HKSE/1810"},
         {"HKSE/0005", "HKSE/0700", "NASDAQ/AAPL", "HKSE/0388", "HKSE/1810", "SH/600000"}, "00005.HKEX,00700.HKEX"},
        {"pin R", true, r, {"HKSE/1810", "HKSE/0005", "HKSE/0700", "HKSE/0388"},
         {"HKSE/1810", "HKSE/0005", "HKSE/0700", "NASDAQ/AAPL", "HKSE/0388", "SH/600000"},
         "01810.HKEX,00005.HKEX,00700.HKEX"},
        {"unpin Q: it heads the unpinned", false, q, {"HKSE/1810", "HKSE/0700", "HKSE/0005", "HKSE/0388"},
         {"HKSE/1810", "HKSE/0700", "HKSE/0005", "NASDAQ/AAPL", "HKSE/0388", "SH/600000"}, "01810.HKEX,00700.HKEX"},
    };
    LogIn("T-3");
    MakeCenter();
    FillWatchList(kPinRows);

    // Another timer of the GUI thread, which must keep firing through the pause.
    int ticks = 0;
    QTimer other;
    other.setInterval(50);
    QObject::connect(&other, &QTimer::timeout, [&ticks] { ++ticks; });
    other.start();

    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Signals seen(*center);
        QElapsedTimer clock;
        qint64 returnedAfter = -1;
        int ticksAtReturn = -1;
        // The recorder serves as the connection's context object, so the connection ends with each
        // step. The lambda refers to variables of this loop pass; a connection that lived longer
        // would write to them after they were gone.
        QObject::connect(
            center.get(), &CInstrumentListCenter::Signal_Add_One_Optional, &seen, [&](const instrument_key&) {
                returnedAfter = clock.elapsed();
                ticksAtReturn = ticks;
            });
        const int syncs = At("/optional/modify").size();
        // Ticks and clock start again right before the call, so both measure this step's pause
        // alone and not the time spent waiting for the previous step.
        ticks = 0;
        clock.start();
        step.pin ? center->setOptionalTop(step.key) : center->cancelOptionalTop(step.key);

        // Left at once, pin state changed at once.
        const QString text = Text(step.key);
        // These are compared without running the event loop, which shows that the instrument
        // leaves inside the call itself. The pin state has already changed too, although the
        // instrument is in no list until it returns.
        EXPECT_EQ(seen.seen, (QStringList{"size 27=3", "size 26=1", "size 28=1", "size 29=0", "size 25=5", "del " + text}));
        EXPECT_FALSE(ListOf(*center, Market::OPTIONAL_ALL).contains(text));
        EXPECT_EQ(center->GetInstrumentIsTop(step.key), step.pin);

        ASSERT_TRUE(QTest::qWaitFor([&] { return returnedAfter >= 0; }, 5000));
        EXPECT_GE(returnedAfter, 501);
        // A 50 ms timer can fire about ten times in a pause of 501 ms; half of that leaves room
        // for a busy machine. A pause that blocked the thread would leave the count near zero.
        EXPECT_GE(ticksAtReturn, 5);
        // The first six texts are the five sizes and the removal checked above, so the tail holds
        // just the return: the Hong Kong size, the instrument and the total.
        EXPECT_EQ(seen.seen.mid(6), (QStringList{"size 27=4", "add " + text, "size 25=6"}));
        EXPECT_EQ(ListOf(*center, Market::OPTIONAL_HK), step.hk);
        EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), step.all);

        ASSERT_TRUE(WaitAt("/optional/modify", syncs + 1));
        const QMap<QString, QString> form = At("/optional/modify").last().form();
        EXPECT_EQ(form.value("top"), step.top);
        if (step.key == p) { // the first step's form whole
            EXPECT_EQ(form, (QMap<QString, QString>{
                                {"token", "T-3"},
                                {"symbol", "00700.HKEX,AAPL.US,00005.HKEX,00388.HKEX,01810.HKEX,600000.SHA"},
                                {"top", "00700.HKEX"}}));
        }
    }
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_ALL), 2);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_HK), 2);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_US), 0);
}

TEST_F(ListBackEnd, OneSyncPerPinAndChangesWithinThePauseReplaceOrDropTheReturn)
{
    MakeCenter();
    FillWatchList(kPinRows);
    const instrument_key p("HKSE", "0700"), s("SH", "600000");
    // Counts returns over the whole test. The parts below therefore compare with a count taken at
    // their own start.
    QSignalSpy returned(center.get(), &CInstrumentListCenter::Signal_Add_One_Optional);

    // Pinning twice pins once, returns once and sends once.
    center->setOptionalTop(p);
    center->setOptionalTop(p);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_ALL), 1);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_HK), 1);
    ASSERT_TRUE(WaitAt("/optional/modify", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !returned.isEmpty(); }, 5000));
    QTest::qWait(200); // no second return, no second order
    EXPECT_EQ(At("/optional/modify").size(), 1);
    EXPECT_EQ(returned.size(), 1);

    // Unpinned 200 ms after its pin: the unpin's return replaces the pin's, 501 ms after
    // the unpin; it comes back at the head of the unpinned block. A machine that stalls
    // through the whole pause before the unpin is made gets another round.
    bool withinPause = false;
    for (int round = 0; round < 5 && !withinPause; ++round) {
        SCOPED_TRACE(round);
        const int returns = returned.size();
        const int syncs = At("/optional/modify").size();
        center->setOptionalTop(s);
        QTest::qWait(200); // pacing only: the unpin comes well inside the pin's pause
        // Decided before the unpin is made: if the pin's return has already come, the unpin starts
        // a pause of its own, and two returns with two orders are due instead of one.
        withinPause = returned.size() == returns;
        // Measures from the unpin, 200 ms after the pin. If the unpin merely took over what was
        // left of the pin's pause, the return would come after about 300 ms and fail the check for
        // 501.
        QElapsedTimer clock;
        clock.start();
        center->cancelOptionalTop(s);
        const int pinAndUnpin = withinPause ? 1 : 2;
        ASSERT_TRUE(QTest::qWaitFor([&] { return returned.size() == returns + pinAndUnpin; }, 5000));
        ASSERT_TRUE(WaitAt("/optional/modify", syncs + pinAndUnpin));
        if (!withinPause)
            continue;
        EXPECT_GE(clock.elapsed(), 501);
        QTest::qWait(700); // the replaced return of the pin stays away
        EXPECT_EQ(returned.size(), returns + 1);
        EXPECT_EQ(At("/optional/modify").size(), syncs + 1);
    }
    ASSERT_TRUE(withinPause) << "no unpin came within its pin's pause";
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL),
              (QStringList{"HKSE/0700", "SH/600000", "NASDAQ/AAPL", "HKSE/0005", "HKSE/0388", "HKSE/1810"}));
    EXPECT_EQ(At("/optional/modify").last().form().value("top"), "00700.HKEX");

    // Deleted from the watch list within the pause (as the GUI does on the back end's
    // word): it does not come back, and the order still goes out.
    const int returns = returned.size();
    const int syncs = At("/optional/modify").size();
    // The pin takes the instrument out of the list and leaves a return pending. The deletion and
    // the removal of the pin that follow must cancel that return, while the order that is sent
    // afterwards contains the instrument neither as a symbol nor as a pin.
    center->setOptionalTop(s);
    center->DelOneOptional(s);
    center->delInstrumentTop(s);
    ASSERT_TRUE(WaitAt("/optional/modify", syncs + 1));
    QTest::qWait(100); // within the pause: it must not come back
    EXPECT_EQ(returned.size(), returns);
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL),
              (QStringList{"HKSE/0700", "NASDAQ/AAPL", "HKSE/0005", "HKSE/0388", "HKSE/1810"}));
    EXPECT_EQ(At("/optional/modify").last().form().value("symbol"),
              "00700.HKEX,AAPL.US,00005.HKEX,00388.HKEX,01810.HKEX");
    EXPECT_EQ(At("/optional/modify").last().form().value("top"), "00700.HKEX");

    // Pinning something the watch list lacks, or unpinning what is not pinned, changes nothing.
    center->cancelOptionalTop({"HKSE", "0005"});
    QTest::qWait(700); // past the pause: nothing is sent
    EXPECT_EQ(At("/optional/modify").size(), syncs + 1);
}

// A watch-list reply that lands inside the pause (sent by the back end before it heard of
// the change) neither loses a pin nor brings back an unpinned instrument's pin.
TEST_F(ListBackEnd, AWatchListReplyWithinThePauseKeepsThePinTheUserMade)
{
    MakeCenter();
    const QByteArray withAaplPinned = R"([
        {"symbol":"AAPL","exchange":"NASDAQ","is_top":"1"},
        {"symbol":"0700","exchange":"HKSE"},
        {"symbol":"0005","exchange":"HKSE"},
        {"symbol":"600000","exchange":"SH"}
    ])";
    FillWatchList(withAaplPinned);
    QSignalSpy returned(center.get(), &CInstrumentListCenter::Signal_Add_One_Optional);
    const instrument_key p("HKSE", "0700"), aapl("NASDAQ", "AAPL");

    // Pin 0700, unpin AAPL; the back end's list, still without either change, comes in between.
    center->setOptionalTop(p);
    // Now both instruments are out of the lists and wait for their return, with pin states
    // opposite to what the back end's rows say: 0700 pinned and AAPL not.
    center->cancelOptionalTop(aapl);
    FillWatchList(withAaplPinned);
    // Stops the test if the pause ended before the reply was handled. In that case the returns
    // could have put the lists right by themselves, and the checks below would pass without having
    // tested the overlap.
    ASSERT_TRUE(returned.isEmpty()) << "the reply came after the pause; the test proves nothing";
    EXPECT_TRUE(center->GetInstrumentIsTop(p));
    EXPECT_FALSE(center->GetInstrumentIsTop(aapl));
    // The reply holds four rows, but the two waiting for their return are left out of the rebuilt
    // list. If they were put in here, their return would find them there already.
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), (QStringList{"HKSE/0005", "SH/600000"}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.size() == 2; }, 5000));
    // 0700 returns pinned at row 0 and AAPL at row 1, the head of the unpinned rows, although the
    // reply had marked it as pinned.
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL), (QStringList{"HKSE/0700", "NASDAQ/AAPL", "HKSE/0005", "SH/600000"}));
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_HK), (QStringList{"HKSE/0700", "HKSE/0005"}));
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_ALL), 1);
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_US), 0);
    ASSERT_TRUE(WaitAt("/optional/modify", 2));
    // Each return sends the order at once, on connections of their own: either may arrive
    // last at the back end.
    QStringList orders;
    for (const HttpRequestRecord& request : At("/optional/modify"))
        orders << request.form().value("symbol") + " top " + request.form().value("top");
    EXPECT_TRUE(orders.contains("00700.HKEX,AAPL.US,00005.HKEX,600000.SHA top 00700.HKEX"))
        << orders.join("; ").toStdString();
}

TEST_F(ListBackEnd, PinsGoToTheGroupOfTheUpperCasedExchangeAndToTheWholeList)
{
    struct Case
    {
        instrument_key key;
        EMarketType group;
    };
    const QList<Case> cases = {
        {{"HKEX", "HSI2406"}, Market::OPTIONAL_FUTURES}, {{"HKSE", "0700"}, Market::OPTIONAL_HK},
        {{"hkse", "0005"}, Market::OPTIONAL_HK},         {{"SZ", "000001"}, Market::OPTIONAL_OTHER},
        {{"XYZ", "X1"}, Market::OPTIONAL_OTHER},         {{"NASDAQ", "AAPL"}, Market::OPTIONAL_US},
        {{"comex", "GC"}, Market::OPTIONAL_FUTURES},
    };
    const EMarketType groups[] = {Market::OPTIONAL_US, Market::OPTIONAL_HK, Market::OPTIONAL_OTHER,
                                  Market::OPTIONAL_FUTURES};
    auto counts = [this, &groups] {
        // All five counts are compared together, so a pin that lands in a second group, or in the
        // wrong one, is noticed as well as one that is missing.
        std::map<int, int> n;
        for (const EMarketType type : groups)
            n[type] = center->GetInstrumentTopCount(type);
        n[Market::OPTIONAL_ALL] = center->GetInstrumentTopCount(Market::OPTIONAL_ALL);
        return n;
    };
    MakeCenter();
    FillWatchList(kWatchRows); // pins AAPL and 0388
    Signals seen(*center);
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.key).toStdString());
        std::map<int, int> expected = counts();
        ++expected[c.group];
        ++expected[Market::OPTIONAL_ALL];
        // Works on the pins alone and needs no row in the watch list: SZ/000001 and comex/GC are
        // not in it. It doesn't look for an existing entry either, so AAPL, pinned by the reply,
        // is counted a second time.
        center->addInstrumentTop(c.key);
        EXPECT_EQ(counts(), expected);
        EXPECT_TRUE(center->GetInstrumentIsTop(c.key));
    }

    // Pinned twice (above and here), unpinned once: one entry of each vector goes.
    const instrument_key twice("HKSE", "0700");
    center->addInstrumentTop(twice);
    center->delInstrumentTop(twice);
    EXPECT_TRUE(center->GetInstrumentIsTop(twice));
    // Hong Kong holds 0388 from the reply plus 0700 and 0005 from the cases, which makes 3. The
    // extra pin of 0700 makes 4, the first removal brings it back to 3 with 0700 still pinned, and
    // the second to 2.
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_HK), 3);
    center->delInstrumentTop(twice);
    EXPECT_FALSE(center->GetInstrumentIsTop(twice));
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_HK), 2);
    // Unpinning what is not pinned, or another name of it, does nothing.
    center->delInstrumentTop(twice);
    center->delInstrumentTop({"HKSE", "0005", "汇丰控股"});
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_HK), 2);
    // Two pins from the reply, seven from the cases and the extra one make 10; two removals leave
    // 8. The removals that matched nothing must not lower it.
    EXPECT_EQ(center->GetInstrumentTopCount(Market::OPTIONAL_ALL), 8);

    // The vectors alone: no list moves, nothing is signalled or sent.
    EXPECT_EQ(seen.seen, QStringList{});
    EXPECT_EQ(ListOf(*center, Market::OPTIONAL_ALL),
              (QStringList{"NASDAQ/AAPL", "HKSE/0388", "HKSE/0700", "HKEX/HSI2406", "hkse/0005", "XYZ/X1", "SH/600000"}));
    QTest::qWait(50); // nothing is sent
    EXPECT_TRUE(At("/optional/modify").isEmpty());
}

// The list types each list object was told of, in order.
class ToldTypes : public QObject
{
public:
    explicit ToldTypes(CInstrumentListObj& listObj)
    {
        // Connected directly within one thread, so a type is in the list before the call that
        // caused it returns. Several checks below depend on this and read the list without
        // waiting.
        connect(&listObj, &CInstrumentListObj::Signal_Instrument_Update, this,
                [this](EMarketType type) { told << int(type); });
    }
    QList<int> told;
};

TEST_F(ListBackEnd, ListObjectsAreToldOfTheirListsFillAndChangesUntilDestroyed)
{
    MakeCenter();
    CInstrumentListObj all;
    CInstrumentListObj us;
    // Held by pointer so that it can be destroyed in the middle of the test, while the manager
    // still knows it. The recorder connected to it stays usable, because Qt drops a connection
    // when its sender goes.
    auto hk = std::make_unique<CInstrumentListObj>();
    ToldTypes allTold(all), usTold(us), hkTold(*hk);

    // Kept before the list is there, once however often it is handed in; told at its fill.
    center->ReqInstrumentList(Market::OPTIONAL_ALL, &all);
    center->ReqInstrumentList(Market::OPTIONAL_ALL, &all);
    center->ReqInstrumentList(Market::OPTIONAL_ALL, nullptr);
    EXPECT_EQ(allTold.told, QList<int>{});
    FillWatchList(kPinRows);
    EXPECT_EQ(allTold.told, QList<int>{25});

    // Handed in once the list is there: told at once.
    center->ReqInstrumentList(Market::OPTIONAL_HK, hk.get());
    center->ReqInstrumentList(Market::OPTIONAL_US, &us);
    EXPECT_EQ(hkTold.told, QList<int>{27});
    EXPECT_EQ(usTold.told, QList<int>{26});

    // A change tells the objects of the lists it changed.
    center->AddOneOptional({"HKSE", "2318"});
    EXPECT_EQ(allTold.told, (QList<int>{25, 25}));
    EXPECT_EQ(hkTold.told, (QList<int>{27, 27}));
    // The US list did not change, so its object hears nothing. This differs from the size signals,
    // which a removal gives for all four groups.
    EXPECT_EQ(usTold.told, QList<int>{26});

    // A destroyed object is forgotten; the others are still told.
    hk.reset();
    center->DelOneOptional({"HKSE", "2318"});
    center->setOptionalTop({"HKSE", "0700"});
    ASSERT_TRUE(WaitAt("/optional/modify", 1));
    FillWatchList(kPinRows);
    // Six in all: the first fill, the addition, the removal, the pinned instrument leaving, its
    // return and the second fill. The US object was told when it was handed in and at the second
    // fill, not for the Hong Kong changes between them.
    EXPECT_EQ(allTold.told, (QList<int>{25, 25, 25, 25, 25, 25}));
    EXPECT_EQ(usTold.told, (QList<int>{26, 26}));

    // The object's own signals carry what it is given.
    QSignalSpy added(&us, &CInstrumentListObj::Signal_Add_Optional_Instrument);
    QSignalSpy removed(&us, &CInstrumentListObj::Signal_Del_Optional_Instrument);
    us.SendAddOptional({"HKSE", "0700", "腾讯控股"});
    us.SendDelOptional({"SH", "600000"});
    ASSERT_EQ(added.size(), 1);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(Text(added[0][0].value<instrument_key>()), "HKSE/0700/腾讯控股");
    EXPECT_EQ(Text(removed[0][0].value<instrument_key>()), "SH/600000");
}

TEST_F(ListBackEnd, AMarketListIsAskedOfTheQuoteServerAndToldToItsObjects)
{
    using KestTest::QuoteRequest;
    using KestTest::QuoteTestServer;
    // This quote server belongs to the whole process and keeps requests of earlier tests. Requests
    // are therefore counted from a starting number, and the answer set here is taken away again at
    // the end.
    QuoteTestServer& quote = QuoteCenterTest::QuoteApiLoopback::Instance().server();
    quote.setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList, [](const QuoteRequest& r) {
        quote::ResponseInstrumentList body;
        if (r.text("Industry") == "GEM") // refused
            return QList<QByteArray>{QuoteTestServer::envelope(r.reqId, vexaproto::Msg_Quotation_RspInstrumentList,
                                                               &body, 7, "busy")};
        // The exchange comes from the asked market and the code from the text before the dot:
        // "00700.HK" becomes HKSE/00700, and "00005" is taken as it is. ".HK" and the empty text
        // have no code and must be left out.
        for (const char* text : {"00700.HK", "00005", ".HK", ""})
            body.add_instrumentdata(text);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    auto asked = [&quote] {
        return quote.requests(
            [](const QuoteRequest& r) { return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList; });
    };
    const int before = asked().size();
    MakeCenter();
    CInstrumentListObj main, second, growth, none;
    ToldTypes mainTold(main), secondTold(second), growthTold(growth), noneTold(none);

    center->ReqInstrumentList(Market::HK_MAIN_BOARD, &main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainTold.told.isEmpty(); }, 15000));
    EXPECT_EQ(mainTold.told, QList<int>{3});
    EXPECT_EQ(ListOf(*center, Market::HK_MAIN_BOARD), (QStringList{"HKSE/00700", "HKSE/00005"}));
    ASSERT_EQ(asked().size(), before + 1);
    const QuoteRequest sent = asked().last();
    EXPECT_EQ(sent.market(), "HKSE");
    EXPECT_EQ(sent.text("Industry"), "MBD");
    EXPECT_EQ(sent.number("LastUpdateTime"), -1);
    EXPECT_EQ(sent.number("StartID"), 0);
    EXPECT_EQ(sent.number("EndID"), -1);
    EXPECT_EQ(sent.text("SortField"), "");
    EXPECT_EQ(sent.sub(), quote::SubNone);

    // A second object of the type gets the list at once; nothing is asked again.
    center->ReqInstrumentList(Market::HK_MAIN_BOARD, &second);
    // Checked without a wait: the list is already held, so the second object is told within the
    // call. The count of requests at the end confirms that nothing was sent for it.
    EXPECT_EQ(secondTold.told, QList<int>{3});

    // A refused answer fills nothing; a type without a market code asks nothing.
    KestTest::LogRecorder log;
    center->ReqInstrumentList(Market::HK_GROWTH_BOARD, &growth);
    center->ReqInstrumentList(static_cast<EMarketType>(12), &none);
    ASSERT_TRUE(quote.waitFor([](const QuoteRequest& r) { return r.text("Industry") == "GEM"; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter("refused").isEmpty(); }, 15000));

    EXPECT_EQ(growthTold.told, QList<int>{});
    EXPECT_EQ(center->GetInstrumentListSize(Market::HK_GROWTH_BOARD), 0);
    EXPECT_EQ(noneTold.told, QList<int>{});
    // One request for the main board and one for the growth board; the second object and type 12
    // added none.
    EXPECT_EQ(asked().size(), before + 2);
    EXPECT_EQ(mainTold.told, QList<int>{3});
    quote.clearAnswers();
}

// A gainers' and a losers' list of one exchange share its market and industry codes: only
// the ranking they ask for tells the server which of the two to send.
TEST_F(ListBackEnd, ARankingListIsAskedRankedByTheChangeItsTitleNames)
{
    using KestTest::QuoteRequest;
    using KestTest::QuoteTestServer;
    QuoteTestServer& quote = QuoteCenterTest::QuoteApiLoopback::Instance().server();
    MakeCenter();
    const struct
    {
        EMarketType type;
        const char* market;
        const char* industry;
        // Rise and fall lists sort by the same field, so this is the one value that separates a
        // pair: the main board's two lists both ask for HKSE and MBD, one with 1 and the other
        // with 0.
        qint64 order; // 1 descending: the largest rise first
    } cases[] = {
        {Market::RANK_NYSE_RISE, "NYSE", "", 1},         {Market::RANK_NASDAQ_RISE, "NASDAQ", "", 1},
        {Market::RANK_AMEX_RISE, "AMEX", "", 1},         {Market::RANK_HK_MAIN_RISE, "HKSE", "MBD", 1},
        {Market::RANK_HK_GROWTH_RISE, "HKSE", "GEM", 1}, {Market::RANK_SH_CONNECT_RISE, "SH", "GT", 1},
        {Market::RANK_SZ_CONNECT_RISE, "SZ", "GT", 1},   {Market::RANK_HK_MAIN_FALL, "HKSE", "MBD", 0},
        {Market::RANK_HK_GROWTH_FALL, "HKSE", "GEM", 0}, {Market::RANK_SZ_CONNECT_FALL, "SZ", "GT", 0},
        {Market::RANK_SH_CONNECT_FALL, "SH", "GT", 0},
    };
    // Keeps every list object alive to the end of the test, so each type still has its object when
    // the next one is asked. Pointers are used because a QObject can be neither copied nor moved
    // within the vector.
    std::vector<std::unique_ptr<CInstrumentListObj>> objects;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Taken for each case, because the shared server keeps the requests of earlier cases and
        // tests. Waiting for one more than this makes sure that last() below is this case's
        // request and not the one before.
        const int before = quote.requests([](const QuoteRequest& r) {
                                     return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList;
                                 }).size();
        objects.push_back(std::make_unique<CInstrumentListObj>());
        center->ReqInstrumentList(c.type, objects.back().get());
        ASSERT_TRUE(quote.waitFor([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList;
        }, before + 1));
        const QuoteRequest sent = quote.requests([](const QuoteRequest& r) {
                                           return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList;
                                       }).last();
        EXPECT_EQ(sent.market(), c.market);
        EXPECT_EQ(sent.text("Industry"), c.industry);
        EXPECT_EQ(sent.text("SortField"), "Updown");
        EXPECT_EQ(sent.number("OrderBy"), c.order);
        EXPECT_EQ(sent.sub(), quote::SubNone);
    }
}

} // namespace
