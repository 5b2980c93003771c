// Today's ST orders and the portfolio read their large lists in one pass where the body
// allows; whatever the body, the object must be the one the Qt path gives.
#include "TradeListReplyDump.h"
#include "TradeReplyAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case
{
    const char* what;
    std::string body;
};

// The list is pasted in as raw text and not checked as JSON, so a case can pass an object, a
// malformed array or an unclosed one.
std::string Orders(const std::string& list) { return R"({"status":0,"info":"ok","data":{"list":)" + list + "}}"; }
std::string Positions(const std::string& data) { return R"({"status":0,"data":)" + data + "}"; }

// Its related_orders names 1002, the order_no of kFollower, so the two records together make the
// linked pair that ListsAreReadInFull checks through link_role.
const std::string kOrder =
    R"({"uic":"211","order_no":"1001","bs_flag":"B","bs_desc":"买入","price":"388.200","qty":"100",)"
    R"("name":"腾讯控股","related_orders":["1002"]})";
const std::string kFollower = R"({"order_no":"1002","related_orders":[]})";
const std::string kProduct = R"({"symbol":"00700","name":"腾讯控股","qty":"1000","ccy":"3","avg_cost":"350.125",)"
                             R"("icon":{"level":"A","loan_percent":"60"}})";

// Bodies both readers must agree on: envelopes, value kinds, repeated keys, texts, and
// bodies that one reader leaves to the other.
std::vector<Case> Bodies()
{
    // Several number rows sit at the edges of double and 64-bit range: 18446744073709551616 is
    // 2^64, 4.9e-324 rounds to the smallest subnormal, and 400 nines with e-380 come to about
    // 1e20. The NUL row wraps its text in std::string first, so the embedded NUL and the x after
    // it count towards the length. The truncated row keeps 60 bytes, 39 of envelope, the bracket
    // and 20 of kOrder, and so ends inside the key order_no. 600 arrays within two objects make
    // 602 levels, 1100 make 1102, past Qt's limit of 1024.
    return {
        {"orders with a linked pair", Orders("[" + kOrder + "," + kFollower + "]")},
        {"numbers, nulls, booleans, objects and arrays where texts belong",
         Orders(R"([{"order_no":1001,"price":388.2,"qty":null,"name":true,"symbol":{},"market":[],)"
                R"("related_orders":["1",2,null,"3"]}])")},
        {"elements that are not objects", Orders(R"([1,"x",null,[],)" + kOrder + "]")},
        {"list not an array", Orders(R"({"0":{}})")},
        {"list missing", R"({"status":0,"data":{}})"},
        {"data not an object", R"({"status":0,"data":[1]})"},
        {"data null", R"({"status":0,"data":null})"},
        {"status as text", R"({"status":"0","data":{"list":[]}})"},
        {"status missing", R"({"info":"x","data":{"list":[]}})"},
        {"status refused with message and info", R"({"status":-3,"info":"a","message":"b","data":{"list":[]}})"},
        {"info not a text", R"({"status":0,"info":5,"data":{"list":[]}})"},
        {"status fractional and large", R"({"status":1.5e300,"data":{"list":[]}})"},
        {"status integer beyond 64 bits", R"({"status":18446744073709551616,"data":{}})"},
        {"status negative zero", R"({"status":-0,"data":{}})"},
        {"status negative zero fraction", R"({"status":-0.0,"data":{}})"},
        {"status underflows", R"({"status":1e-400,"data":{}})"},
        {"status subnormal", R"({"status":4.9e-324,"data":{}})"},
        {"status overflows", R"({"status":1e400,"data":{}})"},
        {"number Qt reads laxly", R"({"status":1.,"data":{}})"},
        // Numbers the full-precision conversion got wrong, or read past its tables for.
        {"zero with an exponent", R"({"status":-0e-66,"data":{}})"},
        {"fraction of many zeros", R"({"status":0.)" + std::string(400, '0') + R"(,"data":{}})"},
        {"fraction of many zeros then a digit", R"({"status":0.)" + std::string(400, '0') + R"(1,"data":{}})"},
        {"long integer with an exponent", R"({"status":)" + std::string(400, '9') + R"(e-380,"data":{}})"},
        {"repeated keys: last wins", Orders(R"([{"order_no":"1","order_no":"2","qty":"5","qty":7}])")},
        // Here Qt keeps the first "ccy": which one it keeps depends on the other keys.
        {"repeated keys among repeated others",
         Orders(R"([{"d":5,"sy":4,"s":4,"s":"","ccy":"3","":5,"":4,"":4,"sl":5,"":-4,"":"7","ccy":"","":5,)"
                R"("l":4,"s":"","n'":"","":5,"y":null}])")},
        {"a record far wider than records are", [] {
             // The row is built in a lambda because it needs a loop. order_no comes first and name
             // last with k0 to k299 between them, 302 keys in all, so a reader that stopped early
             // or ran out of room for keys would lose the name.
             std::string record = R"({"order_no":"7")";
             for (int i = 0; i < 300; ++i)
                 record += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
             return Orders("[" + record + R"(,"name":"x"}])");
         }()},
        {"repeated list key", R"({"status":0,"data":{"list":[)" + kOrder + R"(],"list":[]}})"},
        {"repeated status", R"({"status":"x","status":0,"data":{}})"},
        {"key with an escape and a NUL", Orders(R"([{"order_\u006eo":"1","qty\u0000":"2"}])")},
        {"escapes in texts", Orders(R"([{"name":"a\"b\\c\/d\b\f\n\r\t\u00e9\u4e2d"}])")},
        {"emoji and surrogate escapes", Orders(R"([{"name":"😀\ud83d\ude00"}])")},
        {"lone low surrogate escape", Orders(R"([{"name":"a\udc00b"}])")},
        {"lone high surrogate escape", Orders(R"([{"name":"a\ud800b"}])")},
        {"noncharacters", Orders("[{\"name\":\"\xEF\xBF\xBF\xEF\xBF\xBE\"}]")},
        {"invalid UTF-8 in a text", Orders("[{\"name\":\"\xC3\x28\"}]")},
        {"overlong UTF-8", Orders("[{\"name\":\"\xC0\xAF\"}]")},
        {"encoded surrogate", Orders("[{\"name\":\"\xED\xA0\x80\"}]")},
        {"raw control character in a text", Orders("[{\"name\":\"a\tb\"}]")},
        {"unknown escape", Orders(R"([{"name":"\q"}])")},
        {"byte order mark", "\xEF\xBB\xBF" + Orders("[]")},
        {"NUL after the document", std::string(R"({"status":0,"data":{}})") + '\0' + "x"},
        {"garbage after the document", R"({"status":0,"data":{}} x)"},
        {"white space around", " \n\t{\"status\":0,\"data\":{}}\r\n "},
        {"trailing comma", R"({"status":0,"data":{"list":[1,]}})"},
        {"truncated", Orders("[" + kOrder).substr(0, 60)},
        // A lead byte at the very end must not take the terminating NUL, or what lies past
        // it, as its continuation (a sanitizer build reports the read).
        {"cut inside a multi-byte sequence", R"({"status":0,"data":{"list":[{"name":")" "\xE8\x85\xBE\xE8"},
        {"lead byte last in an open text", "{\"s\":0,\"rndo]},{\xE2"},
        {"empty body", ""},
        {"array at the root", "[]"},
        {"text at the root", "\"x\""},
        {"deep nesting inside data", Orders(std::string(600, '[') + std::string(600, ']'))},
        {"nesting beyond Qt's limit", Orders(std::string(1100, '[') + std::string(1100, ']'))},
        {"portfolio", Positions(R"({"account_type":"margin","total_cash":"1","products":[)" + kProduct + "]}")},
        {"portfolio odd values",
         Positions(R"({"account_type":1,"rate":null,"products":[{"ccy":3,"icon":[]},{"ccy":"9","icon":null},)"
                   R"({"icon":{"level":2,"loan_percent":"x","level":"B"}},{"ccy":"1","ccy":"2"}]})")},
        {"portfolio products repeated", Positions(R"({"products":[)" + kProduct + R"(],"products":{}})")},
    };
}

// Runs the whole table through one response class. Order bodies thus also reach the portfolio
// reader and portfolio bodies the order reader, which covers lists that are absent where the class
// looks for them. Response must be default-constructible, and TradeReplyAccess and
// TradeListReplyDump must accept it.
template <class Response>
void ExpectSameOnBothPaths()
{
    for (const Case& c : Bodies()) {
        // The trace puts the row's text into a failure message; without it a mismatch in this loop
        // would not say which body caused it.
        SCOPED_TRACE(c.what);
        Response fast;
        Response qt;
        // Start both from an earlier reply, so that what a reply leaves untouched shows too.
        const std::string earlier = Orders("[" + kOrder + "]");
        // Each object gets the earlier reply through its own reader, so the two paths stay
        // separate for both parses. A field that only one reader clears on the second parse then
        // differs in the dumps.
        TradeReplyAccess::Parse(fast, earlier, nullptr);
        TradeReplyAccess::ParseThroughQt(qt, earlier, nullptr);
        TradeReplyAccess::Parse(fast, c.body, nullptr);
        TradeReplyAccess::ParseThroughQt(qt, c.body, nullptr);
        // No expected value is written down: the Qt path is the reference. A wrong result shared
        // by both readers passes here, which is why ListsAreReadInFull checks concrete values.
        EXPECT_EQ(TradeListReplyDump::Of(fast), TradeListReplyDump::Of(qt));
    }
}

} // namespace

TEST(TradeListPaths, TodayOrdersSTReadTheSameOnBothPaths) { ExpectSameOnBothPaths<CRspTodayOrderST>(); }

TEST(TradeListPaths, PortfolioReadsTheSameOnBothPaths) { ExpectSameOnBothPaths<CRspPortfolIO>(); }

TEST(TradeListPaths, ListsAreReadInFull)
{
    // The comparison above is only worth something if records come through at all.
    CRspTodayOrderST orders;
    TradeReplyAccess::Parse(orders, Orders("[" + kOrder + "," + kFollower + "]"), nullptr);
    // A fatal check, since the lines below index both elements.
    ASSERT_EQ(orders.list.size(), 2u);
    EXPECT_EQ(orders.list[0].name, "腾讯控股");
    // Order 1001 lists 1002 as related and gets role 0; order 1002, named by it and listing none
    // itself, gets role 1.
    EXPECT_EQ(orders.list[0].link_role, 0);
    EXPECT_EQ(orders.list[1].link_role, 1);

    CRspPortfolIO portfolio;
    TradeReplyAccess::Parse(portfolio, Positions(R"({"products":[)" + kProduct + "]}"), nullptr);
    ASSERT_EQ(portfolio.products.size(), 1u);
    // The reply carries the currency as the code "3", and the record holds its display text
    // instead. The expectation is therefore not the text that stands in kProduct.
    EXPECT_EQ(portfolio.products[0].ccy, "港币");
    // loan_percent sits one object deeper, inside icon, so this also shows that nested objects of
    // a record are read.
    EXPECT_EQ(portfolio.products[0].icon.loan_percent, "60");
}
