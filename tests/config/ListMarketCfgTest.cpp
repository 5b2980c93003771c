/*
 * Checks how a three-level market list is parsed from JSON and how the singleton serves it. The
 * parser test turns each resulting tree into one line of text and compares it with the expected
 * line. The singleton tests run their checks in a child process, where the paths are set before
 * the first GetInstance. The child's exit code brings the result back: zero when each check held.
 */
#include "ListMarketCfg.h"

#include "CPathMgr.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace NListMarketCfg;

namespace {

// Sorting makes the dumped text independent of the order in which the map iterates, so equal trees
// give equal text. It fits maps whose keys are strings.
template <typename Map>
std::vector<std::string> sortedKeys(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// key(flag,name[,market,bourse])[children...] with children in key order.
std::string dump(const ListMarketTree& tree)
{
    std::string out;
    for (const std::string& k1 : sortedKeys(tree)) {
        // The tree is const, so at() is used; it cannot throw here because the key was just taken
        // from the same map.
        const ListMarketMain& main = tree.at(k1);
        out += k1 + "(" + (main.showflag ? "1," : "0,") + main.CHname + ")[";
        for (const std::string& k2 : sortedKeys(main.secondlist)) {
            const ListMarketSub& sub = main.secondlist.at(k2);
            out += k2 + "(" + (sub.showflag ? "1," : "0,") + sub.CHname + ")[";
            for (const std::string& k3 : sortedKeys(sub.thirdlist)) {
                const ListMarketSubSub& leaf = sub.thirdlist.at(k3);
                // A leaf becomes, for instance, gem(0,创业板,HKEX,GEM). Siblings follow without a
                // separator, since the closing parenthesis already ends each one.
                out += k3 + "(" + (leaf.showflag ? "1," : "0,") + leaf.CHname + "," + leaf.market + ","
                    + leaf.bourse + ")";
            }
            out += "]";
        }
        out += "]";
    }
    return out;
}

// Used both as a parser case and as the file of the singleton test, so a change here affects the
// expected text and the lookups in checkInstance. US and warrant leave out their lists to cover
// nodes without children.
const char* const kWellFormed = R"({
  "HK": {"showflag": true, "CHname": "港股", "secondlist": {
      "main": {"showflag": true, "CHname": "主板", "thirdlist": {
          "hsi": {"showflag": true, "CHname": "恒生指数", "market": "HKEX", "bourse": "HKSE"},
          "gem": {"showflag": false, "CHname": "创业板", "market": "HKEX", "bourse": "GEM"}}},
      "warrant": {"showflag": false, "CHname": "窝轮"}}},
  "US": {"showflag": false, "CHname": "美股"}
})";

struct ParseCase
{
    const char* name;
    // Converted to a QByteArray up to the terminating zero, so a case cannot contain a zero byte.
    const char* json;
    std::string expected;
};

// A node exists when its value is an object. A flag that is not a JSON boolean reads as false, so
// "true" and 1 both dump as 0, and a text of another kind reads as empty. In the case with the
// byte \xff, that byte becomes U+FFFD, written EF BF BD in UTF-8, and node B is still parsed.
const ParseCase kParseCases[] = {
    {"well-formed three levels", kWellFormed,
     "HK(1,港股)[main(1,主板)[gem(0,创业板,HKEX,GEM)hsi(1,恒生指数,HKEX,HKSE)]warrant(0,窝轮)[]]US(0,美股)[]"},
    {"a node without showflag is false even after one that is true",
     R"({"A": {"secondlist": {"s": {"thirdlist": {
          "x": {"showflag": true, "CHname": "X"}, "y": {"CHname": "Y"}}}}}})",
     "A(0,)[s(0,)[x(1,X,,)y(0,Y,,)]]"},
    {"members of the wrong kind are skipped",
     R"({"A": {"showflag": "true", "CHname": 5, "secondlist": {"s": {"showflag": 1, "CHname": null,
          "thirdlist": {"x": {"showflag": true, "CHname": ["X"], "market": 7, "bourse": {"b": 1}}}}}}})",
     "A(0,)[s(0,)[x(1,,,)]]"},
    {"root members that are not objects make no node",
     R"({"text": "HK", "number": 1, "list": [{"CHname": "x"}], "flag": true, "none": null, "B": {}})",
     "B(0,)[]"},
    {"secondlist given as an array leaves the node without lists",
     R"({"A": {"CHname": "a", "showflag": true, "secondlist": [{"CHname": "s"}]}})", "A(1,a)[]"},
    {"non-object list entries and a string thirdlist are skipped",
     R"({"A": {"secondlist": {"s": {"CHname": "s", "thirdlist": "x"}, "t": 3, "u": [1]}}})", "A(0,)[s(0,s)[]]"},
    {"unknown members are ignored", R"({"A": {"CHname": "a", "extra": {"secondlist": {}}, "Secondlist": {"s": {}}}})",
     "A(0,a)[]"},
    {"a byte that is not UTF-8 does not void the file", "{\"A\": {\"CHname\": \"a\xff\"}, \"B\": {}}",
     "A(0,a\xEF\xBF\xBD)[]B(0,)[]"},
    {"invalid JSON gives an empty tree", R"({"A": {"CHname": "a"})", ""},
    {"a root array gives an empty tree", R"([{"A": {}}])", ""},
    {"empty input gives an empty tree", "", ""},
};

TEST(ListMarketCfgParse, Table)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dump(ParseListMarketCfg(QByteArray(c.json))), c.expected);
    }
}

// The singleton reads its file once, on first use: each check runs in a new process.
int checkInstance(bool withFile)
{
    QTemporaryDir dir;
    // A file that cannot be prepared returns 2, which the parent rejects like any other code but
    // 0. Without the file the directory stays empty.
    if (withFile) {
        // The file object ends with this block, which closes it and flushes the content before
        // GetInstance reads it.
        QFile file(dir.filePath("listmarketcfg.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(kWellFormed) < 0)
            return 2;
    }
    // Has to precede GetInstance, which reads the file on first use and not again. The second
    // argument is the directory that holds listmarketcfg.json.
    CPathMgr::Init(dir.filePath(QStringLiteral("home")), dir.path());
    const ListMarketCfg* cfg = ListMarketCfg::GetInstance();

    int failures = 0;
    // Counts failures and carries on, so one run reports them all. A failed gtest EXPECT in the
    // child would not change its exit code, hence the separate counter and the text on stderr.
    auto expect = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    const ListMarketSubSub& missingLeaf = cfg->GetListMarketSubSub("HK", "main", "nope");
    expect(!missingLeaf.showflag && missingLeaf.CHname.empty() && missingLeaf.market.empty()
               && missingLeaf.bourse.empty(),
           "missing third key gives the empty record");
    // Compares addresses: a missing first key leads to the very same object as a missing third
    // key.
    expect(&cfg->GetListMarketSubSub("XX", "main", "hsi") == &missingLeaf, "one empty record per level");
    expect(cfg->GetListMarketSub("HK", "nope").thirdlist.empty(), "missing second key");
    expect(cfg->GetListMarketMain("hk").secondlist.empty(), "keys are matched exactly");
    if (withFile) {
        expect(cfg->GetListMarketMain("HK").CHname == "港股" && cfg->GetListMarketMain("HK").showflag, "first level");
        expect(cfg->GetListMarketSub("HK", "warrant").CHname == "窝轮", "second level");
        const ListMarketSubSub& hsi = cfg->GetListMarketSubSub("HK", "main", "hsi");
        expect(hsi.showflag && hsi.CHname == "恒生指数" && hsi.market == "HKEX" && hsi.bourse == "HKSE",
               "third level");
        expect(&cfg->GetListMarketSubSub("HK", "main", "hsi") == &hsi, "references stay valid");
        expect(ListMarketCfg::GetInstance() == cfg, "one instance");
    } else {
        expect(cfg->GetListMarketMain("HK").CHname.empty(), "no file, no nodes");
    }
    return failures;
}

TEST(ListMarketCfgInstance, ReadsTheFileOfTheConfigurationDirectory)
{
    // In this style gtest starts the test binary again for the child instead of only forking, so
    // the child's singleton has not been used by anything the parent ran.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(checkInstance(true)), ::testing::ExitedWithCode(0), "");
}

TEST(ListMarketCfgInstance, MissingFileLogsAndLeavesTheTreeEmpty)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with 0 and also have written this text to stderr.
    EXPECT_EXIT(std::exit(checkInstance(false)), ::testing::ExitedWithCode(0), "listmarketcfg.json Load Failed");
}

} // namespace
