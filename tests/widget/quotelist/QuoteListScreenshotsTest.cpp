/*
 * Draws a US stock list and a futures list filled with sample quotes, saves the pictures and
 * checks texts, headers and the colours of single cells. FilledList puts the quotes through the
 * model's own update path, sizes a plain table view from the column table, and translates cells
 * into picture coordinates so that pixels can be counted. The style, the trading phase and the
 * watch list are global: a test sets what it needs before it fills the list, and all of it is
 * undone afterwards.
 */
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMarketListModel.h"
#include "CStyleSheet.h"
#include "KestConfig.h"
#include "MainFrameWidgetsSupport.h"
#include "QuoteListRows.h"
#include "Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::AppendRow;
using QuoteListTest::Cell;
using QuoteListTest::Show;
using WidgetTest::CountNear;

// One instrument's quote texts as the data control writes them: kind, text, colour index.
struct Quote
{
    // Exchange and code are read as Latin-1 and so must be plain ASCII; the name and the value
    // texts are UTF-8.
    const char* exchange;
    const char* code;
    const char* name;
    // In the samples colour index 0 goes with a rise, 1 with a fall and 2 with no change, as in
    // "+2.310", "-1.840" and "0.000". A kind that is left out keeps the content its cell got when
    // the row was made.
    QList<std::tuple<int, const char*, int>> values;
};

// A list's model under a plain table view, sized by the column table, as the pictures of a
// page will show it (the page's frozen view comes with the table views).
class FilledList
{
public:
    // The row is appended before its values are written, because the updates address a cell by
    // instrument and kind.
    FilledList(Market::EMarketType type, const QList<Quote>& quotes) : model(type)
    {
        for (const Quote& quote : quotes) {
            const instrument_key key(QLatin1String(quote.exchange), QLatin1String(quote.code));
            AppendRow(model, key);
            model.UpdateItem(key, FIELD_NAME, Show(QString::fromUtf8(quote.name)));
            for (const auto& [kind, text, index] : quote.values)
                model.UpdateItem(key, kind, Show(QString::fromUtf8(text), index));
        }
        view.setObjectName(QStringLiteral("marketlist_view"));
        view.setStyleSheet(QStringLiteral("QTableView#marketlist_view { background: #0D0E14; border: none; }"
                                          "QHeaderView::section { background: #14171E; color: #868E95; border: none;"
                                          " padding: 0 4px; height: 26px; font-size: 12px; }"));
        view.setModel(&model);
        view.verticalHeader()->hide();
        // Qt's default minimum would widen the narrow columns, such as the filler with its single
        // pixel, and the total width worked out below would no longer fit. It therefore comes
        // before the widths are set.
        view.horizontalHeader()->setMinimumSectionSize(0);
        view.verticalHeader()->setDefaultSectionSize(28);
        view.setShowGrid(false);
        view.setSelectionMode(QAbstractItemView::NoSelection);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QVector<int> kinds = MarketColumnLists.value(type);
        int width = 0;
        // The rows hold one cell per kind in this same order, so the position in the list is also
        // the view column.
        for (int column = 0; column < kinds.size(); ++column) {
            const int columnWidth = QuoteColumnTable().value(kinds[column]).width;
            view.setColumnWidth(column, columnWidth);
            // A width of 0 in the column table means hidden; the column still exists in the model
            // and keeps its index.
            view.setColumnHidden(column, columnWidth == 0);
            width += columnWidth;
        }
        // Header, rows and a small margin: five quotes give 26 + 28 * 5 + 2 = 168 pixels. The
        // width stops at 1280, so columns beyond that are not in the picture and cannot be checked
        // by colour.
        view.resize(qMin(width, 1280), 26 + 28 * quotes.size() + 2);
    }

    // Where a cell is drawn in the view's picture.
    QRect CellRect(int row, int kind) const
    {
        // visualRect() counts from the viewport, below the header, while the picture covers the
        // whole view. Without the shift each cell would be looked for one header height too high.
        const QRect cell = view.visualRect(model.index(row, model.ColumnOf(kind)));
        return cell.translated(view.viewport()->mapTo(&view, QPoint(0, 0)));
    }

    QImage Save(const char* name)
    {
        // The view is shown and pending events are handled first, so that styles and layout are
        // settled when the picture is taken.
        view.show();
        QApplication::processEvents();
        const QImage picture = view.grab().toImage();
        // A picture that cannot be saved fails the test, but it is still returned so that the
        // colour checks run.
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
        return picture;
    }

    // Declared before the view, so it is destroyed after it and the view never outlives its model.
    CMarketListModel model;
    QTableView view;
};

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    // Looks at every second pixel in both directions, about a quarter of the picture. That is
    // enough to tell a drawn list from a blank one, but it may miss colours of single pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours << image.pixel(x, y);
    return colours.size();
}

// Style and trading phase are reset in TearDown because it runs even when an ASSERT leaves the
// test early.
class QuoteListScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        CGlobalVar::GetInstance()->setFieldDishState(BIDDING_NONE);
    }
};

TEST_F(QuoteListScreenshots, FilledUsList)
{
    // Set before the list is built, since the phase decides the captions of the pre/post columns
    // checked below.
    CGlobalVar::GetInstance()->setFieldDishState(BIDDING_PRE_MARKET);
    const instrument_key watched("NASDAQ", "MSFT");
    // Must be in the watch list before the rows are filled, so that the code cell is drawn in the
    // watch-list colour.
    CInstrumentListCenter::GetInstance()->AddOneOptional(watched);
    // The rows differ on purpose: rises, a fall, an unchanged stock with "--" before the opening,
    // and rows with only a few values.
    const QList<Quote> quotes = {
        {"NASDAQ", "AAPL", "苹果", {{6, "189.950", 0}, {14, "+2.310", 0}, {13, "+1.23%", 0}, {16, "190.120", 0},
                                    {17, "+0.170", 0}, {18, "+0.09%", 0}, {15, "+48.21%", 0}, {32, "5123.45万股", 0},
                                    {33, "97.32亿", 0}, {9, "187.640", 0}, {10, "187.640", 2}, {7, "190.320", 0},
                                    {8, "187.010", 1}, {11, "189.940", 0}, {12, "189.960", 0}}},
        {"NASDAQ", "MSFT", "微软", {{6, "374.510", 1}, {14, "-1.840", 1}, {13, "-0.49%", 1}, {16, "374.000", 1},
                                    {17, "-0.510", 1}, {18, "-0.14%", 1}, {15, "+56.80%", 0}, {32, "2210.30万股", 1},
                                    {33, "82.77亿", 1}, {9, "376.000", 1}, {10, "376.350", 2}, {7, "377.200", 0},
                                    {8, "373.010", 1}, {11, "374.500", 1}, {12, "374.520", 1}}},
        {"NYSE", "BRK.B", "伯克希尔B", {{6, "357.000", 2}, {14, "0.000", 2}, {13, "0.00%", 2}, {16, "--", 2},
                                          {17, "--", 2}, {18, "--", 2}, {15, "+15.30%", 0}, {32, "312.10万股", 2},
                                          {33, "11.14亿", 2}}},
        {"NYSE", "IBM", "IBM", {{6, "162.080", 0}, {14, "+0.830", 0}, {13, "+0.51%", 0}, {32, "398.27万股", 0}}},
        {"NASDAQ", "TSLA", "特斯拉", {{6, "248.480", 1}, {14, "-4.020", 1}, {13, "-1.59%", 1}, {32, "1.02亿股", 1},
                                      {33, "254.68亿", 1}}},
    };
    FilledList list(Market::NYSE_LIST, quotes);
    const QImage picture = list.Save("quotelist_us_list");
    // Removed before the first ASSERT, as a failing one returns at once and would leave the entry
    // to other tests.
    CInstrumentListCenter::GetInstance()->DelOneOptional(watched);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(DistinctColours(picture), 20) << "the picture is blank";

    // Column 10 is the first of the three pre/post columns. Its plain header is "最新价", and the
    // phase puts "盘前" in front.
    EXPECT_EQ(list.model.headerData(10, Qt::Horizontal).toString(), "盘前最新价");
    EXPECT_TRUE(list.view.isColumnHidden(0) && list.view.isColumnHidden(2)) << "key and insertion order stay hidden";
    EXPECT_EQ(Cell(list.model, 1, FIELD_CODE)->text(), "MSFT");
    EXPECT_EQ(Cell(list.model, 2, FIELD_CODE)->text(), "BRK.B");

    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    const QColor down = KestConfig::getInstance()->getColor(COLOR_DOWN);
    // Text edges are blended with the background, so a few pixels close to the colour are enough;
    // an exact match or a high count would depend on the font.
    EXPECT_GT(CountNear(picture, list.CellRect(0, FIELD_LAST_PRICE), up, 40), 5) << "a rise in the rise colour";
    // The opposite colour must be missing altogether, which would expose a mixed-up colour index.
    EXPECT_EQ(CountNear(picture, list.CellRect(0, FIELD_LAST_PRICE), down, 40), 0);
    EXPECT_GT(CountNear(picture, list.CellRect(1, FIELD_CHANGE_PERCENT), down, 40), 5) << "a fall in the fall colour";
    EXPECT_GT(CountNear(picture, list.CellRect(1, FIELD_CODE), QColor(2, 227, 245), 40), 5)
        << "a watch-list member's code stands out";
    // The counterpart in row 0: AAPL is not watched, so its code has the ordinary colour.
    EXPECT_GT(CountNear(picture, list.CellRect(0, FIELD_CODE), QColor(224, 215, 149), 40), 5);
    EXPECT_GT(CountNear(picture, list.CellRect(0, FIELD_SERIAL), QColor(134, 142, 149), 40), 3);
    // The US flag: the placeholder label's blue.
    EXPECT_GT(CountNear(picture, list.CellRect(3, FIELD_MARKET_FLAG), QColor(54, 120, 229), 30), 20);
}

TEST_F(QuoteListScreenshots, FilledFuturesList)
{
    // The last contract has only price and change values, so its other cells show what they were
    // given at the start.
    const QList<Quote> quotes = {
        {"HKEX", "HSI2401", "恒指2401", {{6, "16780", 0}, {14, "+243", 0}, {13, "+1.47%", 0}, {32, "12.35万股", 0},
                                          {36, "13.21万股", 2}, {9, "16550", 0}, {7, "16820", 0}, {8, "16490", 1},
                                          {37, "16537", 2}}},
        {"HKEX", "HSI2402", "恒指2402", {{6, "16720", 0}, {14, "+198", 0}, {13, "+1.20%", 0}, {32, "3821股", 0},
                                          {36, "1.02万股", 2}, {9, "16500", 1}, {7, "16760", 0}, {8, "16450", 1},
                                          {37, "16522", 2}}},
        {"HKEX", "MHI2401", "小恒指2401", {{6, "16510", 1}, {14, "-27", 1}, {13, "-0.16%", 1}, {32, "4.51万股", 1},
                                              {36, "2.87万股", 2}, {9, "16540", 0}, {7, "16600", 0}, {8, "16420", 1},
                                              {37, "16537", 2}}},
        {"HKEX", "HHI2401", "国企2401", {{6, "5612", 2}, {14, "0", 2}, {13, "0.00%", 2}}},
    };
    FilledList list(Market::HSI_CONTRACTS, quotes);
    // Comes before the picture, so that the saved image and the header checks below see the same
    // captions.
    list.model.slotResetHeader();
    const QImage picture = list.Save("quotelist_futures_list");
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(DistinctColours(picture), 20) << "the picture is blank";

    // Columns 0 to 6 are the frozen block, so this is the second of the scrolling columns.
    EXPECT_EQ(list.model.headerData(8, Qt::Horizontal).toString(), "涨跌");
    EXPECT_EQ(list.model.headerData(12, Qt::Horizontal).toString(), "开盘价");
    // The sample passes in "12.35万股"; the shortening happens in the model while it updates the
    // cell.
    EXPECT_EQ(Cell(list.model, 0, FIELD_VOLUME)->text(), "12.35万") << "the unit stays, the share word goes";
    EXPECT_EQ(Cell(list.model, 0, FIELD_CODE)->text(), "HSI2401");

    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    const QColor down = KestConfig::getInstance()->getColor(COLOR_DOWN);
    EXPECT_GT(CountNear(picture, list.CellRect(0, FIELD_LAST_PRICE), up, 40), 5);
    // Row 2 is the only falling contract, with a change of "-27".
    EXPECT_GT(CountNear(picture, list.CellRect(2, FIELD_CHANGE), down, 40), 5);
    // Every row of the contracts list carries the futures flag: the placeholder label's green.
    for (int row = 0; row < quotes.size(); ++row)
        EXPECT_GT(CountNear(picture, list.CellRect(row, FIELD_MARKET_FLAG), QColor(40, 170, 120), 30), 20) << row;
}

} // namespace
