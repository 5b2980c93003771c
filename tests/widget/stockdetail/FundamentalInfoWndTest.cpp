/*
 * Feeds the fundamentals grid with records built by hand and reads its labels back. The grid takes
 * an instrument type, which decides the rows shown, and records from several sources, each through
 * its own update method, which fill the values. The tests look rows up either by column layout, to
 * check order and split, or by row constant, to check a single value. The instrument set in
 * CGlobalVar is shared by the whole process and decides which source may write the P/E.
 */
#include "CFundamentalInfoWnd.h"
#include "CGlobalVar.h"
#include "KestConfig.h"
#include "QuoteShowInfo.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Finds the layout by object name and returns its labels' texts from top to bottom. A name that
// matches no layout gives an empty list, just as a column without rows does.
QStringList Texts(const CFundamentalInfoWnd& block, const char* column)
{
    QStringList texts;
    const auto* layout = block.findChild<QVBoxLayout*>(QLatin1String(column));
    // Spacers and nested layouts have a null widget(), which the cast passes on as null, so they
    // add no text.
    for (int i = 0; layout && i < layout->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget()))
            texts << label->text();
    return texts;
}

// The colour index follows the pairs checked below: 0 rises, 1 falls, 2 is unchanged.
tagQuoteShowInfo Item(const char* text, int colorIndex = 2)
{
    tagQuoteShowInfo item;
    item.text = QString::fromUtf8(text);
    item.colorIndex = colorIndex;
    return item;
}

TEST(FundamentalInfoWnd, EachTypeShowsItsRowsWithTheFirstHalfRoundedUpOnTheLeft)
{
    // Nine rows split five and four (type 7), seven split four and three (type 0); an even count
    // splits in equal halves.
    const struct
    {
        int type;
        QStringList left;
        QStringList right;
    } cases[] = {
        {7, {"最高", "今开", "成交量", "持仓量", "每手张数"}, {"最低", "昨收", "昨结", "持仓日增"}},
        {0, {"最高", "今开", "成交量", "振幅"}, {"最低", "昨收", "成交额"}},
        {5, {"最高", "今开", "成交量"}, {"最低", "昨结", "振幅"}},
        {6, {"最高", "今开", "成交量", "上涨", "下跌"}, {"最低", "昨收", "成交额", "总市值", "平盘"}},
        {3, {"最高", "今开", "成交量", "总市值", "换手率", "每手股数"}, {"最低", "昨收", "成交额", "市盈率", "振幅", "每手金额"}},
        {2, {"最高", "今开", "成交量", "总市值", "换手率", "52周最高", "总股本", "股息", "每手股数"},
         {"最低", "昨收", "成交额", "市盈率", "振幅", "52周最低", "每股收益", "股息收益率", "每手金额"}},
        {1, {"最高", "今开", "成交量", "总市值", "换手率", "总股本", "股息", "每手股数"},
         {"最低", "昨收", "成交额", "市盈率", "振幅", "每股收益", "股息收益率", "每手金额"}},
        {99, {}, {}}, // unknown: the grid is cleared
    };
    // One block goes through all the types, so each case also tests the change from the one
    // before: type 1 must drop the two 52-week rows of type 2, and 99 must clear the sixteen rows
    // of type 1.
    CFundamentalInfoWnd block;
    EXPECT_TRUE(Texts(block, "LNameLayout").isEmpty()) << "no row before the first type";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        block.SetInstrumentType(c.type);
        EXPECT_EQ(Texts(block, "LNameLayout"), c.left);
        EXPECT_EQ(Texts(block, "RNameLayout"), c.right);
        EXPECT_EQ(Texts(block, "LValueLayout").size(), c.left.size());
        EXPECT_EQ(Texts(block, "RValueLayout").size(), c.right.size());
        int shown = 0;
        // The block is never shown, so isVisible() would be false for every label; isVisibleTo()
        // tells whether a label would appear with the block. The search covers the whole block, so
        // a label left over outside the layouts is counted too.
        for (QLabel* label : block.findChildren<QLabel*>(QStringLiteral("name")))
            shown += label->isVisibleTo(&block);
        EXPECT_EQ(shown, c.left.size() + c.right.size()) << "rows of an earlier type stay hidden";
        EXPECT_FALSE(block.NameLabel(CFundamentalInfoWnd::ContractSize)->isVisibleTo(&block));
    }
}

TEST(FundamentalInfoWnd, ThePriceEarningsRatioFollowsTheSnapshotOnlyOnTheMainland)
{
    const struct
    {
        const char* exchange;
        const char* expected;
    } cases[] = {{"SH", "dyna"}, {"SZ", "dyna"}, {"HKSE", "detail"}, {"NASDAQ", "detail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        // The exchange reaches the block only through the global instrument; the records are the
        // same in each case.
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(c.exchange), QStringLiteral("PE1")));
        CFundamentalInfoWnd block;
        CStockShowInfo detail;
        detail.m_items[CStockShowInfo::PE_RATIO] = Item("detail");
        CDynaShowInfo dyna;
        dyna.m_items[CDynaShowInfo::PE_RATIO] = Item("dyna");
        // Either order: the other source never overwrites.
        block.UpdateStockDetail(&detail);
        block.UpdateDyna(&dyna);
        EXPECT_EQ(block.ValueLabel(CFundamentalInfoWnd::PeRatio)->text(), QLatin1String(c.expected));
        // For SH the first check could pass by order alone, since the snapshot came last; this
        // later detail proves that it is ignored. For HKSE the first check is the telling one.
        block.UpdateStockDetail(&detail);
        EXPECT_EQ(block.ValueLabel(CFundamentalInfoWnd::PeRatio)->text(), QLatin1String(c.expected));
    }
}

TEST(FundamentalInfoWnd, PricesTakeTheRiseOrFallColourAndQuantitiesOnlyCarryTheirIndex)
{
    CFundamentalInfoWnd block;
    block.SetInstrumentType(2);
    CStatisticsShowInfo statistics;
    statistics.m_items[CStatisticsShowInfo::OPEN] = Item("9.800", 1);
    statistics.m_items[CStatisticsShowInfo::PRE_CLOSE] = Item("10.000", 2);
    block.UpdateStatistics(&statistics);
    CDynaShowInfo dyna;
    dyna.m_items[CDynaShowInfo::HIGH] = Item("10.500", 0);
    // The same index 0 as the high above, so a different look can only come from the kind of
    // field.
    dyna.m_items[CDynaShowInfo::VOLUME] = Item("1.23万", 0);
    dyna.m_items[CDynaShowInfo::RISE_COUNT] = Item("12", 0);
    block.UpdateDyna(&dyna);
    CStaticShowInfo fixed;
    fixed.m_items[CStaticShowInfo::LOT_SIZE] = Item("500");
    block.UpdateStatic(&fixed);

    // Builds the expected sheet from the configured colour, so the test holds for any palette, but
    // the block must write the sheet in exactly this form.
    const auto colour = [](ColorType role) {
        return QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(role).name());
    };
    QLabel* open = block.ValueLabel(CFundamentalInfoWnd::Open);
    EXPECT_EQ(open->text(), "9.800");
    EXPECT_EQ(open->styleSheet(), colour(COLOR_DOWN));
    EXPECT_EQ(block.ValueLabel(CFundamentalInfoWnd::High)->styleSheet(), colour(COLOR_UP));
    EXPECT_EQ(block.ValueLabel(CFundamentalInfoWnd::PreClose)->styleSheet(), colour(COLOR_UNCHANGED));
    QLabel* volume = block.ValueLabel(CFundamentalInfoWnd::Volume);
    EXPECT_EQ(volume->text(), "1.23万");
    EXPECT_TRUE(volume->styleSheet().isEmpty());
    EXPECT_EQ(volume->property("_num_color").toString(), "0");
    EXPECT_EQ(block.ValueLabel(CFundamentalInfoWnd::SharesPerLot)->text(), "500");
    // A row the type does not show is filled all the same, ready for a type change.
    EXPECT_FALSE(block.ValueLabel(CFundamentalInfoWnd::RiseCount)->isVisibleTo(&block));
    EXPECT_EQ(block.ValueLabel(CFundamentalInfoWnd::RiseCount)->text(), "12");
}

} // namespace
