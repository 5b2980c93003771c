/*
 * Tests the database class through its public calls, against real files in temporary folders. The
 * fixture tests start with an open store holding an empty bars table, write rows with InsertBatch
 * and read them back with Query, Min, Max or the fixture's own all(). The two plain tests open
 * their own databases, because one needs a separate file for each conflict policy and the other is
 * about opening itself. Failure shows as false or as an empty optional, so a query that matches
 * nothing must stay distinct from one that was refused.
 */
#include "VornQtDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Type = VornQtDatabaseValue::Type;
using Op = VornQtDatabaseCondition::Op;
using Policy = VornQtDatabase::ConflictPolicy;

// The last list is the key: two rows with the same market, code and stamp clash, whatever their
// prices. The conflict test depends on this.
const VornQtDatabaseTableSchema kBars{
    "bars",
    {{"market", Type::Text}, {"code", Type::Text}, {"stamp", Type::Integer}, {"price", Type::Real}},
    {"market", "code", "stamp"}};
// Same order as the columns in kBars, so a row read back can be compared directly with the row
// that was inserted.
const std::vector<std::string> kBarColumns{"market", "code", "stamp", "price"};

class DatabaseTest : public ::testing::Test
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests may take an open store
    // and an existing table for granted.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Open(dir.path().toStdString(), "store.db")) << db.GetLastError();
        ASSERT_TRUE(db.CreateTable(kBars)) << db.GetLastError();
    }

    // Returns the rows of one instrument by ascending stamp. A failed query is recorded as a test
    // failure and yields an empty list, so the caller can go on without touching an empty
    // optional.
    std::vector<VornQtDatabaseRow> all(const std::string& market, const std::string& code)
    {
        VornQtDatabaseQuery query;
        query.columns = kBarColumns;
        query.where = {{"market", Op::Equal, market}, {"code", Op::Equal, code}};
        query.orderBy = {"stamp"};
        const auto rows = db.Query("bars", query);
        EXPECT_TRUE(rows.has_value()) << db.GetLastError();
        return rows.value_or(std::vector<VornQtDatabaseRow>{});
    }

    // Declared before db so that it is destroyed after it: the database object goes first, then
    // the folder with its file is removed.
    QTemporaryDir dir;
    VornQtDatabase db;
};

} // namespace

TEST_F(DatabaseTest, TextsAndNumbersComeBackAsStored)
{
    // Texts that would change a statement built from them, and extreme numbers.
    const std::vector<std::string> texts{
        "O'Brien",
        "HK\"; DROP TABLE bars; --",
        "Robert'); DELETE FROM bars WHERE ('1'='1",
        "SELECT * FROM sqlite_schema",
        "?1 ?2 :name @x $y",
        std::string("nul\0inside", 10),
        "腾讯控股",
        "",
    };
    std::vector<VornQtDatabaseRow> rows;
    // Counts up from the smallest value, so the texts also exercise the lower end of the 64-bit
    // range; the row added after the loop holds the upper end.
    int64_t stamp = std::numeric_limits<int64_t>::min();
    for (const std::string& text : texts)
        rows.push_back({text, text, stamp++, -0.1});
    rows.push_back({"M", "C", std::numeric_limits<int64_t>::max(), 1e300});
    ASSERT_TRUE(db.InsertBatch("bars", kBarColumns, rows, Policy::Abort)) << db.GetLastError();

    for (const VornQtDatabaseRow& row : rows) {
        const auto found = all(row[0].ToText(), row[1].ToText());
        // The texts are all different, so more than one hit would mean that a text had acted as
        // something other than a plain value.
        ASSERT_EQ(found.size(), 1u) << row[0].ToText();
        EXPECT_EQ(found[0], row);
        EXPECT_EQ(found[0][2].GetType(), Type::Integer);
        EXPECT_EQ(found[0][3].GetType(), Type::Real);
    }
    EXPECT_TRUE(db.IsTableExist("bars"));
}

TEST_F(DatabaseTest, QueriesFilterSortLimitAndFindExtremes)
{
    std::vector<VornQtDatabaseRow> rows;
    // Inserted out of order, so a correct order in the results can only come from sorting.
    for (int64_t stamp : {30, 10, 50, 20, 40})
        rows.push_back({"HK", "00700", stamp, double(stamp) / 10});
    // A second code with the highest stamp: it must stay out of the filtered results but win the
    // unfiltered Max.
    rows.push_back({"HK", "00005", int64_t{99}, 9.9});
    ASSERT_TRUE(db.InsertBatch("bars", kBarColumns, rows, Policy::Abort));

    VornQtDatabaseQuery query;
    query.columns = {"stamp"};
    // The conditions are joined by AND. Of 10, 20, 30, 40 and 50 they keep 20, 30 and 40;
    // descending with a limit of 2 leaves 40 and 30.
    query.where = {{"code", Op::Equal, "00700"}, {"stamp", Op::LessOrEqual, int64_t{40}}, {"stamp", Op::Greater, int64_t{10}}};
    query.orderBy = {"stamp"};
    query.descending = true;
    query.limit = 2;
    const auto newest = db.Query("bars", query);
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->size(), 2u);
    EXPECT_EQ((*newest)[0][0].ToInt64(), 40);
    EXPECT_EQ((*newest)[1][0].ToInt64(), 30);

    const std::vector<VornQtDatabaseCondition> ofTencent{{"code", Op::Equal, "00700"}};
    EXPECT_EQ(db.Min("bars", "stamp", ofTencent)->ToInt64(), 10);
    EXPECT_EQ(db.Max("bars", "price", ofTencent)->ToDouble(), 5.0);
    EXPECT_EQ(db.Max("bars", "stamp")->ToInt64(), 99);
    // With no matching row the call still succeeds: the optional is filled and the value in it is
    // null.
    const auto none = db.Min("bars", "stamp", {{"code", Op::Equal, "nothing"}});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsNull());

    query.where = {{"code", Op::Equal, "nothing"}};
    query.limit = -1;
    const auto empty = db.Query("bars", query);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(Database, ConflictPoliciesDecideWhatStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Has the key of the row already stored but a different price, so the price that remains tells
    // which row won.
    const VornQtDatabaseRow clash{"HK", "1", int64_t{1}, 2.0};
    const VornQtDatabaseRow fresh{"HK", "1", int64_t{2}, 3.0};
    const struct
    {
        Policy policy;
        bool ok;
        std::vector<double> prices;
    } cases[] = {
        {Policy::Abort, false, {1.0}}, // the fresh row of the failed batch is rolled back too
        {Policy::Ignore, true, {1.0, 3.0}},
        {Policy::Replace, true, {2.0, 3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.policy));
        VornQtDatabase db;
        ASSERT_TRUE(db.Open(dir.path().toStdString(), "case" + std::to_string(int(c.policy)) + ".db"));
        ASSERT_TRUE(db.CreateTable(kBars));
        ASSERT_TRUE(db.InsertBatch("bars", kBarColumns, {{"HK", "1", int64_t{1}, 1.0}}, Policy::Abort));
        // The fresh row goes first, so under Abort it has already been accepted when the clash
        // fails the batch. Only a rollback of the whole batch leaves 1.0 alone.
        EXPECT_EQ(db.InsertBatch("bars", kBarColumns, {fresh, clash}, c.policy), c.ok);
        VornQtDatabaseQuery query;
        query.columns = {"price"};
        query.orderBy = {"stamp"};
        std::vector<double> prices;
        for (const auto& row : db.Query("bars", query).value_or(std::vector<VornQtDatabaseRow>{}))
            prices.push_back(row[0].ToDouble());
        EXPECT_EQ(prices, c.prices);
    }
}

TEST_F(DatabaseTest, NamesOutsideTheIdentifierRuleAreRefusedBeforeAnySql)
{
    const std::string badNames[] = {
        "",
        "1bars",
        "bars; DROP TABLE bars",
        "bars\"",
        "ba rs",
        "bars--",
        "sqlite_schema",
        "SQLite_x",
        std::string(65, 'a'),
        "市场",
    };
    VornQtDatabaseQuery query;
    query.columns = {"stamp"};
    for (const std::string& name : badNames) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(db.CreateTable({name, {{"stamp", Type::Integer}}, {}}));
        EXPECT_FALSE(db.IsTableExist(name));
        EXPECT_FALSE(db.Query(name, query));
        // The bad name stands in for stamp while the other columns are valid, so the name is the
        // only reason to refuse the row.
        EXPECT_FALSE(db.InsertBatch("bars", {"market", "code", name, "price"}, {{"a", "b", int64_t{1}, 1.0}},
                                    Policy::Abort));
        EXPECT_FALSE(db.Max("bars", name));
        EXPECT_FALSE(db.Min("bars", "stamp", {{name, Op::Equal, int64_t{1}}}));
        // A refused name is a caller's error and must not mark the file as damaged.
        EXPECT_FALSE(db.IsCorrupt());
    }
    // Keywords are names like any other: they are always quoted.
    EXPECT_TRUE(db.CreateTable({"select", {{"from", Type::Text}, {"where", Type::Integer}}, {"from"}}));
    EXPECT_TRUE(db.InsertBatch("select", {"from", "where"}, {{"x", int64_t{1}}}, Policy::Abort));
    EXPECT_TRUE(db.IsTableExist("bars"));
    // Had any of the refused inserts got through, its row would be found under this market and
    // code.
    EXPECT_TRUE(all("a", "b").empty());
}

TEST(Database, OpeningChecksNamesMakesTheFolderAndTellsABadFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    VornQtDatabase db;
    for (const char* name : {"", ".", "..", "../escape.db", "sub/file.db", "a b.db"}) {
        EXPECT_FALSE(db.Open(dir.path().toStdString(), name)) << name;
        EXPECT_FALSE(db.IsValid());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("escape.db")));

    // Neither a nor b exists yet, so Open has to create both levels.
    const QString nested = dir.filePath("a/b");
    ASSERT_TRUE(db.Open(nested.toStdString(), "store.db")) << db.GetLastError();
    EXPECT_TRUE(db.IsValid());
    EXPECT_EQ(db.GetFilePath(), dir.filePath("a/b/store.db").toStdString());
    EXPECT_EQ(QFileInfo(nested).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    db.Close();

    QFile garbage(dir.filePath("bad.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    // Closing flushes the buffered bytes, so Open finds the full 4096 bytes of content that is no
    // database.
    garbage.close();
    EXPECT_FALSE(db.Open(dir.path().toStdString(), "bad.db"));
    EXPECT_TRUE(db.IsCorrupt());
    EXPECT_FALSE(db.IsValid());
    EXPECT_FALSE(db.GetLastError().empty());

    // Operations on a closed store fail cleanly.
    EXPECT_FALSE(db.IsTableExist("bars"));
    EXPECT_FALSE(db.Query("bars", {{"stamp"}, {}, {}, false, -1}));
}
