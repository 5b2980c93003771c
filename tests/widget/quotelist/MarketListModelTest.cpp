/*
 * Checks the market list model on its own, with no server: headers, the look of new rows, quote
 * updates, and finding a row by its key. Each test makes a model for one list type, adds rows
 * through the shared row helpers and reads the cells back by field kind. What a row looks like
 * also depends on process-wide state, namely the user's level, the trading phase and the watch
 * list, so that state is set before the model is built and restored afterwards. The key text in
 * hidden column 0 ties a row to its instrument, and the long random test checks that lookups by
 * key agree with that column after every kind of change.
 */
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketListModel.h"
#include "CUserMngCenter.h"
#include "ChromeSupport.h"
#include "KestConfig.h"
#include "QuoteListRows.h"

#include <QSignalSpy>
#include <QHeaderView>
#include <QTableView>

#include <optional>
#include <random>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::AppendRow;
using QuoteListTest::Cell;
using QuoteListTest::MakeRow;
using QuoteListTest::Show;

// Expected colours are written out as numbers, so a changed colour in the model shows up as a
// failure. The rise and fall colours are read from the configuration instead.
const QColor kDefaultText(244, 244, 245);
const QColor kSerialText(134, 142, 149);
const QColor kInstrumentText(224, 215, 149);
const QColor kWatchedText(2, 227, 245);

// Every column needs a header item, because the pointer is used without a check.
QStringList Header(const QStandardItemModel& model)
{
    QStringList labels;
    for (int column = 0; column < model.columnCount(); ++column)
        labels << model.horizontalHeaderItem(column)->text();
    return labels;
}

// The picture a cell shows, or a null image.
QImage IconImage(const QStandardItem* cell)
{
    if (!cell || cell->icon().isNull())
        return {};
    // Rendering at one size and converting to one pixel format makes two pictures comparable with
    // plain equality.
    return cell->icon().pixmap(QSize(20, 14)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Must use the same size and format as IconImage, otherwise equal pictures would compare as
// different.
QImage LabelImage(int label)
{
    return QImage(QuoteListLabelImages.value(label)).scaled(QSize(20, 14), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The user, the trading phase and the watch list live in singletons that outlast a test, so they
// are reset before and after each one.
class MarketListModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CUserMngCenter::GetInstance()->Reset();
        CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);
    }
    void TearDown() override
    {
        // Runs even when a test stops at a failed assertion, so no watched key leaks into the next
        // test.
        for (const instrument_key& key : m_watched)
            CInstrumentListCenter::GetInstance()->DelOneOptional(key);
        CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);
        CUserMngCenter::GetInstance()->Reset();
    }

    // No value leaves the user logged out, while an empty string logs in an account whose level is
    // empty. The delay mark test expects different results for the two.
    static void LogInLevel(const std::optional<const char*>& level)
    {
        CUserMngCenter::GetInstance()->Reset();
        if (level)
            WidgetTest::LogIn({WidgetTest::ChromeAccount("KestInternational", "IN-1", {{"level", *level}})});
    }

    // Adds the key to the shared watch list and remembers it, so TearDown can take it out again.
    void Watch(const instrument_key& key)
    {
        CInstrumentListCenter::GetInstance()->AddOneOptional(key);
        m_watched << key;
    }

private:
    QList<instrument_key> m_watched;
};

// Builds a model in each phase and then leads it through every phase, so both the labels set at
// construction and those set by a later change are checked, whatever the starting phase.
TEST_F(MarketListModel, PrePostHeadersNameTheTradingPhase)
{
    struct Phase
    {
        EBidding state;
        QStringList labels;
    };
    const Phase phases[] = {
        {BIDDING_PRE_MARKET, {"盘前最新价", "盘前涨跌额", "盘前涨跌幅"}},
        {BIDDING_AFTER_HOURS, {"盘后最新价", "盘后涨跌额", "盘后涨跌幅"}},
        {BIDDING_NONE, {"最新价", "涨跌额", "涨跌幅"}},
    };
    for (Market::EMarketType type : {Market::NYSE_LIST, Market::OPTIONAL_US, Market::SELECT_CHINA}) {
        for (const Phase& made : phases) {
            SCOPED_TRACE(QStringLiteral("type %1, made in phase %2").arg(type).arg(made.state).toStdString());
            CGlobalVar::GetInstance()->setFieldDishState(made.state);
            CMarketListModel model(type);
            // Columns 7 to 9 hold the regular price, change and percent and keep plain labels;
            // columns 10 to 12 are the ones that follow the phase.
            EXPECT_EQ(Header(model).mid(7, 6), QStringList({"最新价", "涨跌额", "涨跌幅"}) + made.labels);
            for (const Phase& later : phases) {
                CGlobalVar::GetInstance()->setFieldDishState(later.state);
                // Read straight after the phase is set, so the header has to change within that
                // call and not through a queued event.
                EXPECT_EQ(Header(model).mid(10, 3), later.labels) << "after phase " << later.state;
            }
        }
    }
    // A list without the columns keeps its header through every phase.
    CMarketListModel hk(Market::HK_MAIN_BOARD);
    const QStringList before = Header(hk);
    for (const Phase& phase : phases) {
        CGlobalVar::GetInstance()->setFieldDishState(phase.state);
        EXPECT_EQ(Header(hk), before);
    }
}

TEST_F(MarketListModel, FuturesListsRenameTheirColumnsWhenMadeAndWhenReset)
{
    // The eight leading columns are the same after construction and after a reset; only the labels
    // behind them are compared separately.
    const QStringList lead = {"", "序号", "", "", "", "代码", "名称", "最新价"};
    for (Market::EMarketType type : {Market::HSI_CONTRACTS, Market::FX_FUTURES, Market::FX_OPTIONS}) {
        CMarketListModel model(type);
        const QStringList made = {"涨跌额", "涨跌幅", "成交量", "持仓量", "今开", "最高价", "最低价", "昨结算", ""};
        EXPECT_EQ(Header(model), lead + made);
        model.slotResetHeader();
        // Two labels differ from those made at construction: 涨跌额 becomes 涨跌 and 今开 becomes 开盘价.
        const QStringList reset = {"涨跌", "涨跌幅", "成交量", "持仓量", "开盘价", "最高价", "最低价", "昨结算", ""};
        EXPECT_EQ(Header(model), lead + reset);
    }
    // The construction's rename of 昨收, and other lists, keep their names on a reset.
    CMarketListModel us(Market::NYSE_LIST);
    // In a stock list the reset changes nothing: column 8 keeps 涨跌额 and column 16 keeps 今开, the
    // two names that a futures list would replace.
    us.slotResetHeader();
    EXPECT_EQ(Header(us).mid(16, 2), QStringList({"今开", "昨收"}));
    EXPECT_EQ(Header(us).at(8), "涨跌额");

    // Header items align as their cells do, centred vertically.
    const auto alignment = [&](int column) { return int(us.horizontalHeaderItem(column)->textAlignment()); };
    // One column for each alignment: the serial number is centred, the code is on the left and the
    // price is on the right.
    EXPECT_EQ(alignment(1), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(alignment(5), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(alignment(7), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(MarketListModel, NewRowsShowCodesNamesAndPlaceholdersInTheirColours)
{
    struct Row
    {
        Market::EMarketType type;
        const char* exchange;
        const char* code;
        bool watched;
        const char* shown;
        QColor colour;
    };
    using namespace Market;
    // In stock lists a Hong Kong code shorter than five characters gets one leading zero, not
    // padding to five: "0700" gives "00700", "700" gives "0700", "5" gives "05", and "00700"
    // stays. Futures and options lists show the code as it is, even for HKSE and GEM. A watched
    // key takes the watched colour except in the optional lists, where it keeps the normal one.
    const Row rows[] = {
        {HK_MAIN_BOARD, "HKSE", "0700", false, "00700", kInstrumentText},
        {HK_MAIN_BOARD, "HKSE", "700", true, "0700", kWatchedText},
        {HK_MAIN_BOARD, "HKSE", "00700", false, "00700", kInstrumentText},
        {HK_GROWTH_BOARD, "GEM", "8083", false, "08083", kInstrumentText},
        {OPTIONAL_HK, "HKSE", "5", true, "05", kInstrumentText},
        {SELECT_HK, "MBD", "0005", true, "00005", kWatchedText},
        {HSI_CONTRACTS, "HKEX", "HSI", false, "HSI", kInstrumentText},
        {HSI_CONTRACTS_2, "HKSE", "0700", false, "0700", kInstrumentText},
        {FX_FUTURES, "HKSE", "0700", true, "0700", kWatchedText},
        {COMMODITY_FUTURES, "GEM", "123", false, "123", kInstrumentText},
        {FX_OPTIONS, "HKSE", "0700", false, "0700", kInstrumentText},
        {NYSE_LIST, "NYSE", "BRK.B", true, "BRK.B", kWatchedText},
        {OPTIONAL_US, "NASDAQ", "AAPL", true, "AAPL", kInstrumentText},
        {SH_HK_CONNECT, "SH", "600000", false, "600000", kInstrumentText},
        {OPTIONAL_ALL, "HKSE", "0700", true, "00700", kInstrumentText},
    };
    for (const Row& row : rows) {
        const instrument_key key(QLatin1String(row.exchange), QLatin1String(row.code));
        SCOPED_TRACE(QStringLiteral("type %1, %2.%3").arg(row.type).arg(key.exchange, key.code).toStdString());
        if (row.watched)
            Watch(key);
        // Made after the key was watched, so the row already finds it in the watch list when it is
        // added.
        CMarketListModel model(row.type);
        AppendRow(model, key);
        EXPECT_EQ(Cell(model, 0, FIELD_KEY)->text(), key.exchange + "." + key.code);
        EXPECT_EQ(Cell(model, 0, FIELD_CODE)->text(), QLatin1String(row.shown));
        EXPECT_EQ(Cell(model, 0, FIELD_CODE)->foreground().color(), row.colour);
        // The name arrives later and takes the code's colour, whatever the quote's index.
        model.UpdateItem(key, FIELD_NAME, Show("名字", 0));
        EXPECT_EQ(Cell(model, 0, FIELD_NAME)->text(), "名字");
        EXPECT_EQ(Cell(model, 0, FIELD_NAME)->foreground().color(), row.colour);
        // The same key returns in later rows with another setting: HKSE 0700 is watched for
        // FX_FUTURES but not for FX_OPTIONS right after, so it must be removed here and not only
        // in TearDown.
        if (row.watched)
            CInstrumentListCenter::GetInstance()->DelOneOptional(key);
    }
}

TEST_F(MarketListModel, EveryCellTakesItsColumnsAlignmentFontAndFirstText)
{
    CMarketListModel model(Market::NYSE_LIST);
    const instrument_key first("NYSE", "IBM"), second("NYSE", "GE");
    AppendRow(model, first);
    AppendRow(model, second);
    // The position in this list is the column and the value is the field kind; ColumnOf must give
    // the reverse mapping.
    const QVector<int> kinds = MarketColumnLists.value(Market::NYSE_LIST);
    ASSERT_EQ(model.columnCount(), kinds.size());
    for (int column = 0; column < kinds.size(); ++column) {
        const int kind = kinds[column];
        SCOPED_TRACE(kind);
        // Looks at the second row, so a serial number or insert order that was fixed at 1 would be
        // noticed.
        const QStandardItem* cell = model.item(1, column);
        ASSERT_EQ(model.ColumnOf(kind), column);
        // The table holds the horizontal part only; vertical centring is added for every cell.
        EXPECT_EQ(int(cell->textAlignment()), QuoteColumnTable().value(kind).alignment | Qt::AlignVCenter);
        EXPECT_EQ(cell->font(), QuoteColumnTable().value(kind).font);
        switch (kind) {
        case FIELD_KEY: EXPECT_EQ(cell->text(), "NYSE.GE"); break;
        case FIELD_SERIAL:
            EXPECT_EQ(cell->text(), "2");
            EXPECT_EQ(cell->foreground().color(), kSerialText);
            break;
        case FIELD_INSERT_ORDER: EXPECT_EQ(cell->text(), "2"); break;
        case FIELD_CODE: EXPECT_EQ(cell->text(), "GE"); break;
        case FIELD_MARKET_FLAG:
        case FIELD_DELAY: EXPECT_TRUE(cell->text().isEmpty()); break;
        case FIELD_FILLER:
            EXPECT_TRUE(cell->text().isEmpty());
            EXPECT_EQ(cell->foreground().color(), kDefaultText);
            break;
        // All remaining kinds are filled by quotes later and start with the placeholder in the
        // default colour.
        default:
            EXPECT_EQ(cell->text(), "--");
            EXPECT_EQ(cell->foreground().color(), kDefaultText);
        }
    }
    // A kind this list lacks and a value past the last kind both give -1, which callers can test
    // before they touch a cell.
    EXPECT_EQ(model.ColumnOf(FIELD_OPEN_INTEREST), -1);
    EXPECT_EQ(model.ColumnOf(FIELD_KIND_COUNT), -1);
}

TEST_F(MarketListModel, MarketFlagsFollowTheMarketGroup)
{
    struct Row
    {
        Market::EMarketType type;
        const char* exchange;
        int label; // -1: no flag
    };
    using namespace Market;
    // The list type counts as well as the exchange. XETRA has the futures flag in HSI_CONTRACTS
    // but none in OPTIONAL_ALL, and NYSE has the futures flag in HSI_CONTRACTS where NYSE_LIST
    // shows the US one.
    const Row rows[] = {
        {NYSE_LIST, "NYSE", LABEL_US},          {SECTOR_US, "USSECTOR", LABEL_US},
        {HK_MAIN_BOARD, "HKSE", LABEL_HK},      {HK_GROWTH_BOARD, "GEM", LABEL_HK},
        {SZ_HK_CONNECT, "SZ", LABEL_SZ},        {SH_HK_CONNECT, "SH", LABEL_SH},
        {OPTIONAL_FUTURES, "COMEX", LABEL_FU},  {HSI_CONTRACTS_2, "HKEX", LABEL_FU},
        {HSI_CONTRACTS, "NYSE", LABEL_FU},      {HSI_CONTRACTS, "XETRA", LABEL_FU},
        {OPTIONAL_ALL, "XETRA", -1},            {NYSE_LIST, "", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("type %1, %2").arg(row.type).arg(row.exchange).toStdString());
        CMarketListModel model(row.type);
        AppendRow(model, {QLatin1String(row.exchange), "X1"});
        const QImage shown = IconImage(Cell(model, 0, FIELD_MARKET_FLAG));
        if (row.label < 0) {
            EXPECT_TRUE(shown.isNull());
        } else {
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown, LabelImage(row.label));
        }
    }
}

// What counts is the number of Hong Kong rows, not the row number, so US rows in a mixed list do
// not use up the twenty unmarked places.
TEST_F(MarketListModel, LevelOneUsersSeeDelayMarksFromTheTwentyFirstHongKongRow)
{
    using Keys = QList<instrument_key>;
    Keys hk, us, mixed;
    for (int i = 0; i < 30; ++i) {
        hk << instrument_key("HKSE", QString::number(1000 + i));
        us << instrument_key("NASDAQ", QStringLiteral("U%1").arg(i));
    }
    for (int i = 0; i < 25; ++i)
        mixed << us[i] << hk[i]; // the 21st Hong Kong row is row 41
    // Gives the rows from first up to but not including count: from(20, 30) is rows 20 to 29, the
    // 21st to the 30th.
    const auto from = [](int first, int count) {
        QList<int> rows;
        for (int row = first; row < count; ++row)
            rows << row;
        return rows;
    };
    QList<int> mixedMarked;
    // The mixed list alternates, with Hong Kong on the odd rows: the nth one is in row 2n - 1, so
    // the 21st is in row 41 and the 25th in row 49.
    for (int row = 41; row < 50; row += 2)
        mixedMarked << row;

    struct Case
    {
        std::optional<const char*> level;
        Market::EMarketType type;
        Keys keys;
        QList<int> marked;
    };
    using namespace Market;
    // Marks need both a level-one user and a list type that shows them: Hong Kong keys in
    // SH_HK_CONNECT stay unmarked, as does each list for level 2 or for an empty level.
    const Case cases[] = {
        {"1", HK_MAIN_BOARD, hk, from(20, 30)},
        {"1", HK_GROWTH_BOARD, hk, from(20, 30)},
        {"1", RANK_HK_MAIN_RISE, hk, from(20, 30)},
        {"1", RANK_HK_GROWTH_FALL, hk, from(20, 30)},
        {"1", OPTIONAL_HK, hk, from(20, 30)},
        {"1", SELECT_HK, hk, from(20, 30)},
        {"1", OPTIONAL_ALL, mixed, mixedMarked},
        {"1", OPTIONAL_ALL, us, {}},
        {"1", NASDAQ_LIST, us, {}},
        {"1", SH_HK_CONNECT, hk, {}},
        {"2", HK_MAIN_BOARD, hk, {}},
        {"2", OPTIONAL_ALL, mixed, {}},
        {"", SELECT_HK, hk, {}},
        // Before a login the user counts as level one, so nothing undelayed goes unmarked.
        {std::nullopt, HK_MAIN_BOARD, hk, from(20, 30)},
    };
    const QImage delay = LabelImage(LABEL_DELAY);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1, type %2").arg(c.level ? *c.level : "none").arg(c.type).toStdString());
        // The level must be set before the model is made and filled, since the marks are read back
        // without any further change of user.
        LogInLevel(c.level);
        CMarketListModel model(c.type);
        QList<int> marked;
        for (const instrument_key& key : c.keys)
            AppendRow(model, key);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QImage shown = IconImage(Cell(model, row, FIELD_DELAY));
            if (!shown.isNull()) {
                EXPECT_EQ(shown, delay);
                marked << row;
            }
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(MarketListModel, UpdatesWriteTheTextAndTheColourOfTheIndex)
{
    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    const QColor down = KestConfig::getInstance()->getColor(COLOR_DOWN);
    // If both colours were equal, the cases below could not tell index 0 from index 1.
    ASSERT_NE(up, down);
    const QColor own(0xF7, 0xFB, 0xFF);
    struct Case
    {
        Market::EMarketType type;
        const char* exchange;
        int kind;
        tagQuoteShowInfo info;
        const char* text;
        QColor colour;
    };
    using namespace Market;
    // Index 0 gives the rise colour and index 1 the fall colour. Index 2 uses the colour that
    // comes with the value, if there is one. Of the futures fields tested, only the volume loses
    // its 股; the open interest keeps it.
    const Case cases[] = {
        {NYSE_LIST, "NYSE", FIELD_LAST_PRICE, Show("12.340", 0), "12.340", up},
        {NYSE_LIST, "NYSE", FIELD_CHANGE_PERCENT, Show("-1.25%", 1), "-1.25%", down},
        {NYSE_LIST, "NYSE", FIELD_PRE_POST_PRICE, Show("--", 2, own), "--", own},
        {NYSE_LIST, "NYSE", FIELD_FINANCING, Show("   是", 2, kDefaultText), "   是", kDefaultText},
        // No colour of its own: the cell keeps the one it had.
        {NYSE_LIST, "NYSE", FIELD_HIGH, Show("13.000", 2), "13.000", kDefaultText},
        {NYSE_LIST, "NYSE", FIELD_VOLUME, Show("1.5万股", 0), "1.5万股", up},
        // Futures volumes drop the share unit only, so their size and order stay.
        {HSI_CONTRACTS, "HKEX", FIELD_VOLUME, Show("1.5万股", 1), "1.5万", down},
        {HSI_CONTRACTS, "HKEX", FIELD_VOLUME, Show("2亿股", 0), "2亿", up},
        {HSI_CONTRACTS, "HKEX", FIELD_OPEN_INTEREST, Show("3万股", 0), "3万股", up},
        {HK_MAIN_BOARD, "HKSE", FIELD_VOLUME, Show("1.5万股", 0), "1.5万股", up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, kind %2").arg(c.type).arg(c.kind).toStdString());
        CMarketListModel model(c.type);
        const instrument_key key(QLatin1String(c.exchange), "C1");
        // This row goes in first, so the updated key sits in row 1 and a write that always hit the
        // first row would be caught.
        AppendRow(model, {QLatin1String(c.exchange), "C0"});
        AppendRow(model, key);
        model.UpdateItem(key, c.kind, c.info);
        EXPECT_EQ(Cell(model, 1, c.kind)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(Cell(model, 1, c.kind)->foreground().color(), c.colour);
        EXPECT_EQ(Cell(model, 0, c.kind)->text(), "--") << "another row changed";
        // The number kept beside the text must match the text as shown, so for a futures volume it
        // is parsed after the share unit is gone, with 万 or 亿 still there.
        EXPECT_EQ(Cell(model, 1, c.kind)->data(QuoteItem::NumberRole).toDouble(),
                  QuoteItem::TextToNumber(QString::fromUtf8(c.text)));
    }

    // The serial number's edit data becomes the number of the text.
    CMarketListModel model(Market::NYSE_LIST);
    const instrument_key key("NYSE", "C1");
    AppendRow(model, key);
    model.UpdateItem(key, FIELD_SERIAL, Show("42"));
    EXPECT_EQ(Cell(model, 0, FIELD_SERIAL)->data(Qt::EditRole), QVariant(42));
}

// A quote can arrive for a row that was removed or for a field this list does not have; the model
// must then stay silent. It must also skip values it already shows, which spares the view a
// repaint.
TEST_F(MarketListModel, UpdatesOfMissingRowsOrColumnsAndUnchangedValuesWriteNothing)
{
    CMarketListModel model(Market::NYSE_LIST);
    const instrument_key key("NYSE", "IBM");
    AppendRow(model, key);
    AppendRow(model, {"NASDAQ", "IBM"});
    // Connected after the rows were added, so only the updates below are counted.
    QSignalSpy written(&model, &QAbstractItemModel::dataChanged);

    model.UpdateItem({"NYSE", "MSFT"}, FIELD_LAST_PRICE, Show("1", 0));
    // The code IBM exists on two other exchanges here, so matching by code alone would write to a
    // wrong row.
    model.UpdateItem({"AMEX", "IBM"}, FIELD_LAST_PRICE, Show("1", 0));
    model.UpdateItem(key, FIELD_OPEN_INTEREST, Show("1", 0)); // no such column in a US list
    // Kinds outside the valid range, on either side, are ignored like a missing column.
    model.UpdateItem(key, -1, Show("1", 0));
    model.UpdateItem(key, FIELD_KIND_COUNT, Show("1", 0));
    EXPECT_EQ(written.count(), 0);

    model.UpdateItem(key, FIELD_LAST_PRICE, Show("10.5", 0));
    EXPECT_EQ(written.count(), 2) << "the text, then the colour";
    model.UpdateItem(key, FIELD_LAST_PRICE, Show("10.5", 0));
    EXPECT_EQ(written.count(), 2) << "an unchanged value is not written again";
    model.UpdateItem(key, FIELD_LAST_PRICE, Show("10.5", 1));
    EXPECT_EQ(written.count(), 3) << "only the colour changed";
}

// The key of each row, read back through the model, matches a scan of column 0; an update
// through a key lands in the row the scan finds.
void ExpectIndexMatchesScan(CMarketListModel& model, const QStringList& absent)
{
    // Builds the expected index by reading column 0 from the top. If a key occurs twice, the first
    // row wins; rows with a missing or empty key cell are left out.
    QHash<QString, int> firstRow;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString text = model.item(row, 0) ? model.item(row, 0)->text() : QString();
        if (!text.isEmpty() && !firstRow.contains(text))
            firstRow.insert(text, row);
    }
    for (auto it = firstRow.begin(); it != firstRow.end(); ++it) {
        // Splits at the first dot, so a code with a dot of its own stays whole: "NYSE.BRK.B" gives
        // NYSE and BRK.B. Each text in column 0 must contain a dot for this to work.
        const int dot = it.key().indexOf('.');
        const instrument_key key(it.key().left(dot), it.key().mid(dot + 1));
        // A failed assertion leaves only this helper, not the test that called it, so the caller
        // has to check for a fatal failure itself.
        ASSERT_EQ(model.RowOfKey(key), it.value()) << it.key().toStdString();
        instrument_key back;
        ASSERT_TRUE(model.GetKeyByRow(it.value(), back));
        ASSERT_EQ(back, key);
    }
    // The list may name keys that are still present; those are skipped. For the rest a lookup must
    // give -1, which catches index entries left behind by a removed row.
    for (const QString& text : absent) {
        if (!firstRow.contains(text)) {
            ASSERT_EQ(model.RowOfKey({text.section('.', 0, 0), text.section('.', 1)}), -1) << text.toStdString();
        }
    }
}

// Makes 400 random changes through every route by which rows come, go or move, and compares
// lookups with a full scan after each one. A path that changes rows without updating the index
// fails at the very step that broke it.
TEST_F(MarketListModel, EveryKeyStaysFindableThroughAddsRemovesMovesSortsAndRenumbering)
{
    CMarketListModel model(Market::OPTIONAL_ALL);
    QTableView view; // a view on the model, as on a page
    view.setModel(&model);
    // Enabling sorting sorts at once by the indicator's column; with -1 there is none, so the rows
    // start in the order in which they are added.
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view.setSortingEnabled(true);
    view.resize(800, 400);
    view.show();

    // A fixed seed makes a build repeat the same steps on each run, so a failure can be
    // reproduced.
    std::mt19937 random(71);
    // Returns 0 to count - 1. The count must not be zero because of the modulo, which is why the
    // steps below check for an empty list first.
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    QStringList used;
    int next = 0;
    // Never gives the same key twice, and logs each one in used, so every key ever made is looked
    // up again after each step, whether it still has a row or not.
    const auto fresh = [&] {
        const int n = next++;
        const instrument_key key(n % 3 == 0 ? "HKSE" : "NYSE", QStringLiteral("K%1").arg(n));
        used << CMarketListModel::KeyText(key);
        return key;
    };
    for (int i = 0; i < 30; ++i)
        AppendRow(model, fresh());
    ExpectIndexMatchesScan(model, used);

    // Stops at the first fatal failure, since later steps would only repeat the same mismatch.
    for (int step = 0; step < 400 && !HasFatalFailure(); ++step) {
        const int rows = model.rowCount();
        // For a row that does not exist the key stays unfilled, which the server order step uses
        // on purpose.
        const auto keyAt = [&](int row) {
            instrument_key key;
            model.GetKeyByRow(row, key);
            return key;
        };
        // pick(10) gives 0 to 9, and both 0 and 9 end up as case 0, so insertion is twice as
        // likely as any other step.
        switch (pick(10) % 9) { // so that the list grows: 9 is a second insertion
        case 0: // the data control's watch-list insertion
            // A position equal to the row count is allowed and appends.
            model.insertRow(rows ? pick(rows + 1) : 0, MakeRow(model, fresh()));
            model.OnRowAdded();
            break;
        case 1: { // the data control's build: one cell at a time past the last row
            const instrument_key key = fresh();
            const QList<QStandardItem*> cells = MakeRow(model, key);
            // The first setItem past the end creates the row and writes its key; the other cells
            // follow one by one. The row number was read before the loop, so all cells go into the
            // same row although the count has grown.
            for (int column = 0; column < cells.size(); ++column)
                model.setItem(rows, column, cells[column]);
            break;
        }
        case 2:
            if (rows)
                model.RemoveInstrument(keyAt(pick(rows)));
            break;
        case 3:
            if (rows)
                model.MoveInstrument(keyAt(pick(rows)), pick(rows));
            break;
        case 4:
            view.sortByColumn(pick(model.columnCount()), pick(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            break;
        case 5: model.Renumber(); break;
        case 6: { // a server order of a few keys, some gone, then the page's sort by rank
            std::vector<instrument_key> sorted;
            // Three times in four this takes an existing row, or the row just past the end, which
            // gives an unfilled key; otherwise it takes a new key that has no row. The model must
            // pass over both of the latter.
            for (int i = 0; i < 10; ++i)
                sorted.push_back(pick(4) ? keyAt(pick(rows + 1)) : fresh());
            model.ApplySortList(sorted);
            // ApplySortList only writes the ranks into the serial column; this sort is what moves
            // the rows.
            model.sort(model.ColumnOf(FIELD_SERIAL));
            break;
        }
        case 7: // quotes flow between the changes
            for (int i = 0; i < 5 && rows; ++i) {
                const int row = pick(rows);
                // Different for each write: step 12 with i = 3 gives "123", and i stays below 10.
                // An old price in the cell can therefore never pass for the new one.
                const QString price = QString::number(step * 10 + i);
                model.UpdateItem(keyAt(row), FIELD_LAST_PRICE, Show(price, pick(3)));
                ASSERT_EQ(Cell(model, row, FIELD_LAST_PRICE)->text(), price);
            }
            break;
        case 8:
            if (rows > 20)
                model.removeRows(pick(rows - 1), 2); // the base operation, past the model's own
            break;
        }
        ExpectIndexMatchesScan(model, used);
    }
    EXPECT_GT(model.rowCount(), 0);
    model.clear();
    // With no rows left, every key ever used must now be unknown.
    ExpectIndexMatchesScan(model, used);
}

TEST_F(MarketListModel, RowSignalsAndSerialNumbersFollowAddsAndRemovals)
{
    CMarketListModel model(Market::OPTIONAL_US);
    // Collects all four signals in one list, so their order relative to each other is checked too.
    QStringList heard;
    QObject::connect(&model, &CMarketListModel::ToOne, [&] { heard << "ToOne"; });
    QObject::connect(&model, &CMarketListModel::AddOne, [&] { heard << "AddOne"; });
    QObject::connect(&model, &CMarketListModel::DelOne, [&](int row) { heard << QStringLiteral("DelOne %1").arg(row); });
    QObject::connect(&model, &CMarketListModel::ToZero, [&] { heard << "ToZero"; });
    const auto serials = [&] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << Cell(model, row, FIELD_SERIAL)->text();
        return texts.join(' ');
    };
    // Inserting and reporting are two steps: the row goes in first, then OnRowAdded is called,
    // after which the signals and the new serial numbers are expected.
    const auto add = [&](const char* code, int row) {
        model.insertRow(row, MakeRow(model, {"NASDAQ", QLatin1String(code)}));
        model.OnRowAdded();
    };

    add("A", 0);
    EXPECT_EQ(heard, QStringList({"ToOne", "AddOne"}));
    add("B", 0);
    // The rows now read B, C, A, because B went in above A and C between them. The serial numbers
    // still run from the top.
    add("C", 1);
    EXPECT_EQ(serials(), "1 2 3");
    model.RemoveInstrument({"NASDAQ", "B"});
    model.RemoveInstrument({"NASDAQ", "Z"}); // no row: nothing
    EXPECT_EQ(serials(), "1 2");
    // A move changes the order to A, C and renumbers, but adds none of the four signals to the
    // list.
    model.MoveInstrument({"NASDAQ", "A"}, 0);
    model.MoveInstrument({"NASDAQ", "A"}, 5); // no row 5: nothing
    EXPECT_EQ(Cell(model, 0, FIELD_CODE)->text(), "A");
    EXPECT_EQ(serials(), "1 2");
    model.RemoveInstrument({"NASDAQ", "C"});
    model.RemoveInstrument({"NASDAQ", "A"});
    add("D", 0);
    // B left from row 0, then C from row 1 and A from row 0. ToOne comes before AddOne only when
    // the list was empty, and ToZero comes after the DelOne that took the last row.
    EXPECT_EQ(heard, QStringList({"ToOne", "AddOne", "AddOne", "AddOne", "DelOne 0", "DelOne 1", "DelOne 0",
                                  "ToZero", "ToOne", "AddOne"}));
    EXPECT_EQ(serials(), "1");
}

TEST_F(MarketListModel, KeysReadBackFromTheHiddenColumn)
{
    CMarketListModel model(Market::NYSE_LIST);
    AppendRow(model, {"NYSE", "BRK.B"});
    // A row whose key text has no dot, followed by a row that exists but has no key cell; the
    // model takes ownership of the item.
    model.appendRow({new QuoteItem(QStringLiteral("NODOT"))});
    model.appendRow(QList<QStandardItem*>{nullptr});
    // Filled with a recognisable value, so the test can see whether a call wrote to it.
    instrument_key key("X", "Y");
    ASSERT_TRUE(model.GetKeyByRow(0, key));
    EXPECT_EQ(key, instrument_key("NYSE", "BRK.B")) << "the code keeps its own dot";
    EXPECT_EQ(model.RowOfKey({"NYSE", "BRK.B", "Berkshire"}), 0) << "the third field is not part of the key";

    key = instrument_key("X", "Y");
    EXPECT_TRUE(model.GetKeyByRow(1, key)) << "the cell exists";
    EXPECT_EQ(key, instrument_key("X", "Y")) << "a text without a dot fills nothing";
    // Three ways to have no key cell: an empty row, a row past the end and a negative row.
    EXPECT_FALSE(model.GetKeyByRow(2, key));
    EXPECT_FALSE(model.GetKeyByRow(3, key));
    EXPECT_FALSE(model.GetKeyByRow(-1, key));

    // Any column of the row will do, since the key is always read from the hidden one.
    EXPECT_TRUE(model.GetKeyByIndex(model.index(0, 7), key));
    EXPECT_EQ(key.code, "BRK.B");
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("AMEX.X")));
    EXPECT_FALSE(model.GetKeyByIndex(other.index(0, 0), key)) << "an index of another model";
    EXPECT_FALSE(model.GetKeyByIndex(QModelIndex(), key));
}

// The order C, GONE, A, D, B skips the key without a row and uses up no rank for it: C is 1, A is
// 2, D is 3 and B is 4.
TEST_F(MarketListModel, ServerOrderRanksTheRowsThatExist)
{
    CMarketListModel model(Market::SELECT_US);
    for (const char* code : {"A", "B", "C", "D"})
        AppendRow(model, {"NASDAQ", QLatin1String(code)});
    model.ApplySortList({{"NASDAQ", "C"}, {"NASDAQ", "GONE"}, {"NASDAQ", "A"}, {"NASDAQ", "D"}, {"NASDAQ", "B"}});
    QStringList ranks;
    for (int row = 0; row < model.rowCount(); ++row)
        ranks << Cell(model, row, FIELD_SERIAL)->text();
    // The rows still stand as A, B, C, D, so their ranks read 2, 4, 1, 3 from the top.
    EXPECT_EQ(ranks, QStringList({"2", "4", "1", "3"}));

    model.sort(model.ColumnOf(FIELD_SERIAL));
    QStringList codes;
    for (int row = 0; row < model.rowCount(); ++row)
        codes << Cell(model, row, FIELD_CODE)->text();
    EXPECT_EQ(codes, QStringList({"C", "A", "D", "B"}));
    // B moved from row 1 to row 3, and the lookup has to follow the sort.
    EXPECT_EQ(model.RowOfKey({"NASDAQ", "B"}), 3);
}

} // namespace
