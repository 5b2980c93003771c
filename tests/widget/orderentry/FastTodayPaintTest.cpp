/*
 * Renders single cells of the order list with its two painters and checks the pixels. The fixture
 * feeds one three-row model to both painters. Each test gets an image from PaintCell, then
 * compares it whole with one built by ExpectedFrame or looks for style colours at chosen points
 * and areas. Colours and sprite strips are taken from CStyleConfig, while badge positions, insets
 * and frame offsets are written out here, so a layout change in a painter needs the same change in
 * these numbers.
 */
#include "CStyleConfig.h"
#include "FastTodayEntrustDelegates.h"
#include "FastTodayEntrustModes.h"
#include "PictureCheck.h"
#include "RecordsTestSupport.h"
#include "TradeDefinitions.h"

#include <gtest/gtest.h>

namespace {

using namespace RecordsTest;
using KestTest::CountColour;
using KestTest::HasColourAt;

// GoogleTest builds a new fixture for each test, so a hover row set in one test does not reach the
// next.
class FastTodayPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.SetHeaders({"", "", "", "", "", "", "", ""});
        // The tests pick these rows by index. Row 0 is cancellable ("1" in column 5), row 1 is not
        // ("0"). Parts within a cell are split by commas, and an empty part matters: "350.2,349,"
        // has no second line, "350.2,,350.2" has one.
        model.SetRowData({
            {"HKEX,0,CfdOnStock", "腾讯控股,00700", "350.2,349,", "1000,", "买入,已报", "1", "", ""},
            {"HKEX,1,Stock", "腾讯控股,00700", "350.2,,350.2", "1000,1000", "卖出,已成交", "0", "", ""},
            {"HKEX,2", "a,b", "1,,", "1,", "a,b", "1", "", ""},
        });
    }

    // Members are built in the order declared and destroyed in reverse, so the skin is in place
    // before the style and painters and outlives them.
    DefaultSkin skin;
    const CStyleConfig* style = CStyleConfig::GetInstance();
    FastTodayEntrustModeST model;
    FastModeWolrddelegateData world{8};
    FastModeSTdelegateData st{8};
    const QSize size{90, 40};
};

// A 40 × 26 frame of a sprite strip as it lands on black, inset from the cell's left.
QImage ExpectedFrame(const QString& path, int frameX, int inset, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter on(&image);
    // For the 40-pixel cell center() gives 19, so top is 19 + 1 - 13 = 7, which leaves 7 pixels
    // above and below the 26-pixel frame.
    const int top = QRect(QPoint(), size).center().y() + 1 - 26 / 2;
    on.drawPixmap(QPoint(inset, top), QPixmap(path), QRect(frameX, 0, 40, 26));
    return image;
}

TEST_F(FastTodayPaint, CancelAndDetailsFramesByStateAndFlag)
{
    const QStyle::State focus = QStyle::State_Enabled | QStyle::State_HasFocus;
    const QStyle::State over = QStyle::State_Enabled | QStyle::State_MouseOver;
    const struct
    {
        const char* label;
        int row;
        int column;
        QStyle::State state;
        // Left edge of the frame within the strip, in steps of 40. The frame at 120 is expected
        // for a "0" flag with or without focus.
        int frame;
    } cases[] = {
        {"cancellable, focus", 0, 5, focus, 80},
        {"cancellable, under the mouse", 0, 5, over, 40},
        {"cancellable", 0, 5, QStyle::State_Enabled, 0},
        {"not cancellable, focus", 1, 5, focus, 120},
        {"not cancellable", 1, 5, QStyle::State_Enabled, 120},
        {"details, focus", 1, 6, focus, 80},
        {"details, under the mouse", 1, 6, over, 40},
        {"details", 1, 6, QStyle::State_Enabled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString strip = c.column == 5 ? style->IconRecall() : style->IconDetails();
        const int inset = c.column == 5 ? 5 : 7;
        // The images are compared whole, so anything drawn outside the frame, such as a focus
        // fill, would fail too.
        for (const CBaseRecordDelegate* painter : {static_cast<CBaseRecordDelegate*>(&world),
                                                  static_cast<CBaseRecordDelegate*>(&st)})
            EXPECT_EQ(PaintCell(*painter, model, c.row, c.column, size, c.state),
                      ExpectedFrame(strip, c.frame, inset, size));
    }
}

// The selected fill is painted over the hovered one.
TEST_F(FastTodayPaint, SelectionWinsOverHover)
{
    world.SetHoverRow(0);
    // Column 7 holds no text in these rows, so the corner shows the fill alone.
    const QPoint corner(2, 2);
    EXPECT_TRUE(HasColourAt(PaintCell(world, model, 0, 7, size), corner, style->TableRowHover()));
    EXPECT_TRUE(HasColourAt(PaintCell(world, model, 0, 7, size, QStyle::State_Enabled | QStyle::State_Selected),
                            corner, style->TableRowSelected()));
    // Row 1 is not the hovered row and keeps the black background.
    EXPECT_TRUE(HasColourAt(PaintCell(world, model, 1, 7, size), corner, Qt::black));
}

// The market badge at (12, 5), the CFD badge 2 pixels below it only for "CfdOnStock"; the
// ST painter adds the connector of linked orders left of the badge.
TEST_F(FastTodayPaint, BadgesAndConnectors)
{
    const QPixmap market(GetContractIcon(QStringLiteral("HKEX")));
    const QPixmap cfd(style->IconContractCFD());
    // A null pixmap has no pixels to sample below, so the test stops here.
    ASSERT_FALSE(market.isNull());
    ASSERT_FALSE(cfd.isNull());
    const QSize cell(33, 40);
    const QColor line = style->AssociatedOrderLine();
    // Each badge is sampled at its centre. A 16 × 12 market badge, for example, would be read at
    // (20, 11), its own pixel (8, 6), and the CFD badge would start at y = 19.
    const QPoint inMarket(12 + market.width() / 2, 5 + market.height() / 2);
    const QPoint inCfd(12 + cfd.width() / 2, 5 + market.height() + 2 + cfd.height() / 2);
    const QColor marketColour = market.toImage().pixelColor(market.width() / 2, market.height() / 2);
    const QColor cfdColour = cfd.toImage().pixelColor(cfd.width() / 2, cfd.height() / 2);
    const int middle = 5 + market.height() / 2;
    const struct
    {
        int row;
        bool cfdBadge;
        bool up;
        // Row 0 (link part "1" less, "0") runs its line down and row 1 ("1") runs it up, so the
        // two meet at the shared cell edge; row 2 ("2") has none.
        bool down;
    } cases[] = {{0, true, false, true}, {1, false, true, false}, {2, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QImage plain = PaintCell(world, model, c.row, 0, cell);
        const QImage linked = PaintCell(st, model, c.row, 0, cell);
        for (const QImage& image : {plain, linked}) {
            EXPECT_TRUE(HasColourAt(image, inMarket, marketColour));
            EXPECT_EQ(bool(HasColourAt(image, inCfd, cfdColour)), c.cfdBadge);
        }
        // The strip left of the badge must stay free of the line colour with the other painter.
        EXPECT_EQ(CountColour(plain, QRect(0, 0, 12, cell.height()), line, 10), 0);
        EXPECT_EQ(bool(HasColourAt(linked, QPoint(5, middle), line)), c.up || c.down);
        EXPECT_EQ(bool(HasColourAt(linked, QPoint(5, cell.height() - 2), line)), c.down);
        EXPECT_EQ(bool(HasColourAt(linked, QPoint(5, 1), line)), c.up);
    }
}

// Two lines: the first in the table font colour, the second (smaller) in the stop-loss
// colour; a price cell without a second part shows nothing below.
TEST_F(FastTodayPaint, TwoLineCells)
{
    const QRect upper(0, 5, size.width(), size.height() / 2 - 5);
    // For the 40-pixel cell the upper area covers y 5 to 19 and the lower one y 20 to 34, so they
    // never overlap.
    const QRect lower(0, upper.bottom() + 1, size.width(), upper.height());
    const QColor first = style->TableFontColor();
    const QColor second = style->LossPriceFontColor();
    // With equal colours the counts could not tell one line from the other.
    ASSERT_NE(first, second);
    const QImage filled = PaintCell(world, model, 1, 2, size);
    EXPECT_GT(CountColour(filled, upper, first, 60), 0);
    EXPECT_GT(CountColour(filled, lower, second, 60), 0);
    const QImage waiting = PaintCell(world, model, 0, 2, size); // "350.2(349)" above, nothing below
    // "350.2(349)" has more glyphs than "350.2", so it must leave more pixels of the first colour.
    EXPECT_GT(CountColour(waiting, upper, first, 60), CountColour(filled, upper, first, 60));
    EXPECT_EQ(CountColour(waiting, lower, second, 60), 0);
}

} // namespace
