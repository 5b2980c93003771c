// Which reply may change what a list kind filed: a later accepted list replaces it; a
// refused reply, an unreadable body and a lost connection leave it.
#include "CReqBoardList.h"
#include "CReqChoiceETF.h"
#include "CReqGetInfo.h"
#include "CReqGetList.h"
#include "CReqMarginList.h"
#include "CReqMarketHome.h"
#include "CReqMarketLists.h"
#include "CReqQHList.h"
#include "CReqRiskStockList.h"
#include "CReqSelectLists.h"
#include "CReqStockNames.h"
#include "CRspBoardList.h"
#include "CRspChoiceETF.h"
#include "CRspGetInfo.h"
#include "CRspGetList.h"
#include "CRspMarginList.h"
#include "CRspMarketHome.h"
#include "CRspMarketLists.h"
#include "CRspQHList.h"
#include "CRspRiskStockList.h"
#include "CRspSelectLists.h"
#include "CRspStockNames.h"
#include "RefDataLoopback.h"

#include <QString>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Center = CHttpQuoteDataCenter;
using Filed = std::optional<std::string>;

// A list kind: its call, the "data" of a reply carrying a marker text (%1), and the
// marker as filed (nothing while nothing is).
struct ListKind
{
    // Also the source of the test's name through KindName, so labels must still differ once
    // everything but letters and digits is removed.
    const char* label;
    // Tells the loopback which call the prepared reply belongs to, so it must match the call that
    // ask makes.
    const char* apiKey;
    const char* data;
    std::function<CHttpRequest&(Center&)> ask;
    std::function<Filed(const Center&)> filed;
};

// Copies the chosen text out of the first row, so the result does not depend on the store
// afterwards. An empty list reads the same as nothing filed.
template <class Row>
Filed First(const std::vector<Row>& rows, std::string Row::*member)
{
    return rows.empty() ? Filed() : Filed(rows.front().*member);
}

// The table is built on first use and lives until the program ends, which the fixture needs
// because it keeps a reference to one of its rows.
const std::vector<ListKind>& ListKinds()
{
    static const std::vector<ListKind> kinds = {
        {"getlist", "getlist", R"({"list":[{"symbol":"%1","exchange":"SZA","trade_able":"1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestGetList(); },
         [](const Center& c) {
             // Read is also called before any reply has come, so the center must already own a
             // store for lock to return.
             const auto reply = c.GetGetList().lock();
             // Looks under the row's own fields, exchange "SZA" and trade_able "1" in the data
             // above. Changing either there means changing the lookup too.
             return reply->HasGetList(GetList::SZA, GetList::TRADE_ABLE)
                        ? First(reply->GetGetList(GetList::SZA, GetList::TRADE_ABLE), &CRspGetList::StHgtSgt::symbol)
                        : Filed();
         }},
        {"margin", "marginList", R"({"list":[{"list":[{"symbol":"%1"}]}]})",
         [](Center& c) -> CHttpRequest& {
             auto& r = c.RequestMarginList();
             // The rows of this reply name no exchange, so the one set on the request decides
             // where the list is filed, and the lookup below must use the same text.
             r.m_strExchange = "SHA";
             return r;
         },
         [](const Center& c) {
             const auto reply = c.GetMarginList().lock();
             return reply->HasMarginList("SHA") ? First(reply->GetMarginList("SHA"), &CRspMarginList::StMargin::symbol)
                                                : Filed();
         }},
        {"select", "selectlists", R"({"list":[{"symbol":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestSelectLists(); },
         [](const Center& c) {
             return First(c.GetSelectLists().lock()->GetSelectLists(1), &CRspSelectLists::StSelectStock::symbol);
         }},
        {"etf", "choiceetf", R"({"list":[{"symbol":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestChoiceETF(); },
         [](const Center& c) {
             const auto& store = c.GetChoiceETF().lock()->m_mapETF;
             // The rows carry no selector either. The list is expected under -1, the key for a
             // request whose selector was left alone.
             const auto it = store.find(-1);
             return it == store.end() ? Filed() : First(it->second, &CRspChoiceETF::StChoiceETF::symbol);
         }},
        {"risk", "riskstocklist", R"({"list":[{"market":"CN","symbol":"600001","name":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestRiskStockList(); },
         [](const Center& c) {
             // Entries are keyed by market followed by symbol, here "CN" and "600001". The marker
             // therefore sits in the name, since a changing symbol would change the key.
             const auto store = c.GetRiskStockList().lock()->GetRiskStockList();
             const auto it = store.find("CN600001");
             return it == store.end() ? Filed() : Filed(it->second.name);
         }},
        {"names", "names", R"({"list":{"00700":"%1"}})",
         [](Center& c) -> CHttpRequest& { return c.RequestStockNames(); },
         [](const Center& c) {
             const auto& store = c.GetStockNames().lock()->m_mapNames;
             // The reply's list is an object here, and its member name "00700" becomes the key.
             const auto it = store.find("00700");
             return it == store.end() ? Filed() : Filed(it->second);
         }},
        {"get_info", "get_info", R"({"list":{"00700":{"name":"%1"}}})",
         [](Center& c) -> CHttpRequest& { return c.RequestGetInfo(); },
         [](const Center& c) {
             const auto& store = c.GetGetInfo().lock()->m_mapInfo;
             const auto it = store.find("00700");
             return it == store.end() ? Filed() : Filed(it->second.name);
         }},
        {"futures", "qhlist", R"({"list":[{"symbol":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestQHList(); },
         [](const Center& c) { return First(c.GetQHList().lock()->m_vecQH, &CRspQHList::StQH::symbol); }},
        {"market lists", "lists", R"({"list":[{"name":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestMarketLists(); },
         [](const Center& c) { return First(c.GetMarketLists().lock()->m_vecMarket, &CRspMarketLists::StMarket::name); }},
        {"market home", "home", R"({"index_list":[{"symbol":"%1"}],"market_list":[{"symbol":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestMarketHome(); },
         [](const Center& c) {
             const auto reply = c.GetMarketHome().lock();
             const auto index = reply->m_mapIndex.find(0);
             const auto market = reply->m_mapMarket.find(0);
             // One missing half counts as nothing filed, so a marker is reported only when both
             // lists are there.
             if (index == reply->m_mapIndex.end() || market == reply->m_mapMarket.end())
                 return Filed();
             const Filed a = First(index->second, &CRspMarketHome::StHome::symbol);
             const Filed b = First(market->second, &CRspMarketHome::StHome::symbol);
             // Both lists carry the same marker. If only one was replaced, the result reads "index
             // second, market first", which equals no marker and shows in the failure which half
             // is behind.
             return a == b ? a : Filed("index " + a.value_or("-") + ", market " + b.value_or("-"));
         }},
        {"board list", "boardlist", R"({"list":[{"board_name":"%1"}]})",
         [](Center& c) -> CHttpRequest& { return c.RequestBoardList(); },
         [](const Center& c) { return First(c.GetBoardList().lock()->GetBoardList(1), &CRspBoardList::StBoard::board_name); }},
    };
    return kinds;
}

// Runs the same story once for each list kind. gtest builds a new fixture for each test, so no
// kind sees what another one filed.
class ListStore : public ::testing::TestWithParam<std::size_t>
{
protected:
    const ListKind& kind = ListKinds()[GetParam()];
    RefDataTest::CenterLoopback loopback;

    RefDataTest::Outcome Answer(const KestTest::HttpReply& reply)
    {
        // The reply has to be in place before the request goes out.
        loopback.Serve(kind.apiKey, reply);
        return Send();
    }
    // Labels any text as JSON, which is how the unreadable body below gets as far as the parser.
    RefDataTest::Outcome Answer(const QByteArray& body) { return Answer(KestTest::HttpReply::json(body)); }
    RefDataTest::Outcome Send() { return RefDataTest::Send(kind.ask(*loopback.center)); }
    QByteArray Marked(const char* marker, int status = 0) const
    {
        // The marker goes into the data first, so no inner %1 is left when the data fills %2. For
        // names, Marked("first") gives
        // {"status":0,"message":"m","data":{"list":{"00700":"first"}}}.
        return QStringLiteral(R"({"status":%1,"message":"m","data":%2})")
            .arg(status)
            .arg(QString::fromLatin1(kind.data).arg(QLatin1String(marker)))
            .toUtf8();
    }
    Filed Read() const { return kind.filed(*loopback.center); }
};

TEST_P(ListStore, AcceptedListsReplaceAndOthersLeaveIt)
{
    EXPECT_EQ(Read(), std::nullopt);
    EXPECT_EQ(Answer(Marked("first")).code, 0);
    EXPECT_EQ(Read(), "first");
    EXPECT_EQ(Answer(Marked("second")).code, 0);
    EXPECT_EQ(Read(), "second") << "a later accepted list replaces the filed one";

    // This body is well formed and carries its own marker, so a store that ignored the status
    // would now read "refused".
    const RefDataTest::Outcome refused = Answer(Marked("refused", 1));
    EXPECT_TRUE(refused.ended);
    // The code stays 0 for a refusal. It turns non-zero below for an unreadable body and a lost
    // connection, so it alone does not tell whether a list was accepted.
    EXPECT_EQ(refused.code, 0);
    EXPECT_EQ(Read(), "second") << "status 1";

    const RefDataTest::Outcome unreadable = Answer("<html>busy</html>");
    EXPECT_TRUE(unreadable.ended);
    EXPECT_NE(unreadable.code, 0);
    EXPECT_EQ(Read(), "second") << "a body that is no JSON";

    loopback.Serve(kind.apiKey, KestTest::HttpReply::dropped());
    const RefDataTest::Outcome dropped = Send();
    // A lost connection must still end the call, or whoever waits for it would never hear back.
    EXPECT_TRUE(dropped.ended);
    EXPECT_NE(dropped.code, 0);
    EXPECT_EQ(Read(), "second") << "a dropped connection";
    // After three failures in a row a good reply is filed again, so none of them leaves the kind
    // stuck.
    EXPECT_EQ(Answer(Marked("third")).code, 0);
    EXPECT_EQ(Read(), "third");
}

// gtest accepts only letters, digits and underscores in these names. "market lists" becomes
// "marketlists" and "get_info" becomes "getinfo".
std::string KindName(const ::testing::TestParamInfo<std::size_t>& info)
{
    std::string name;
    for (const char* c = ListKinds()[info.param].label; *c; ++c) {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    }
    return name;
}

// Range leaves out its end, so the indexes run from 0 to size - 1 and a row added to the table is
// tested without a change here.
INSTANTIATE_TEST_SUITE_P(ListReplies, ListStore, ::testing::Range<std::size_t>(0, ListKinds().size()), KindName);

} // namespace
