// The demo's search as the client's search box reads it: by code, name or the pinyin
// initials of the name, indices only where the box asks for them.
#include "DemoData.h"
#include "DemoSearch.h"
#include "DemoTestData.h"

#include "SearchCompleter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The rows the client's reader takes from the reply, as "symbol name exchange market".
QStringList Rows(const KestDemo::DemoSearch& search, const char* keyword, const char* withIndices)
{
    const QByteArray body = search.Reply({{"token", "t"}, {"keyword", QString::fromUtf8(keyword)},
                                          {"enable_index", withIndices}});
    std::vector<SearchResult> results;
    EXPECT_TRUE(SearchCompleter::ParseReply(body.constData(), body.size(), results)) << body.toStdString();
    QStringList rows;
    for (const SearchResult& result : results)
        rows << QStringList{result.symbol, result.name, result.exchange, result.market}.join(QLatin1Char(' '));
    return rows;
}

TEST(DemoSearch, FindsByCodeNameAndInitialsWithIndicesOnlyWhereAsked)
{
    const KestDemo::DemoSearch search(DemoTest::RepositoryData().instruments);

    const QString tencent = QStringLiteral("00700 腾讯控股 HKEX HKSE");
    const struct
    {
        const char* keyword;
        const char* withIndices;
        QString first;   // the first row, or empty for none
        int atLeast = 1; // rows
    } cases[] = {
        {"700", "1", tencent},
        {"00700", "0", tencent},
        {"腾讯", "0", tencent, 2}, // and 腾讯音乐
        {"txkg", "0", tencent},
        {"TXKG", "0", tencent},
        {"aapl", "0", QStringLiteral("AAPL 苹果 US NASDAQ")},
        {"600519", "0", QStringLiteral("600519 贵州茅台 SHA SH")},
        {"HSI2612", "0", QStringLiteral("HSI2612 恒指2612 FU HKEX")},
        {"000001", "1", QStringLiteral("000001 上证指数 SHA SH")},
        {"恒生指数", "1", QStringLiteral(".HSI 恒生指数 HKEX HKINDEX")},
        {"恒生指数", "0", QString(), 0},
        {"BK1001", "1", QString(), 0}, // sectors are no search results
        {"", "1", QString(), 0},
        {"nothing-like-it", "1", QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " / " + c.withIndices);
        const QStringList rows = Rows(search, c.keyword, c.withIndices);
        EXPECT_GE(rows.size(), c.atLeast);
        if (c.first.isEmpty()) {
            EXPECT_TRUE(rows.isEmpty()) << rows.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), c.first);
        EXPECT_LE(rows.size(), KestDemo::DemoSearch::kMaxResults);
    }
    // Without indices, no index row in any answer.
    for (const QString& row : Rows(search, "指", "0"))
        EXPECT_FALSE(row.endsWith(QLatin1String("INDEX")) || row.contains(QStringLiteral("上证指数"))) << row.toStdString();
}

} // namespace
