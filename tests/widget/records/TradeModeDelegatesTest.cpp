/*
 * Paints single table cells through the delegates and checks the pixels. A test fills a real
 * model, has PaintCell draw one cell in a given state onto black, and compares the result with an
 * image put together from the same sprite or badge, or counts pixels of an expected text colour.
 * Sprites are compared pixel for pixel, text by colour, since glyph shapes depend on the font. The
 * models supply raw cell strings; the delegates decide from them which frame, line or colour to
 * draw.
 */
#include "CStyleConfig.h"
#include "PictureCheck.h"
#include "RecordsTestSupport.h"
#include "TradeDefinitions.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

#include <gtest/gtest.h>

namespace {

using namespace RecordsTest;
using KestTest::CountColour;
using KestTest::HasColourAt;

class TradeModeDelegates : public ::testing::Test
{
protected:
    DefaultSkin skin;
    const CStyleConfig* style = CStyleConfig::GetInstance();
};

// The headers are blank but needed: a model takes its column count from them. Rows may be shorter
// than that.
template <class Model>
void Fill(Model& model, int columns, const QVector<QStringList>& rows)
{
    QStringList headers;
    for (int i = 0; i < columns; ++i)
        headers << QString();
    model.SetHeaders(headers);
    model.SetRowData(rows);
}

TEST_F(TradeModeDelegates, HoverAndSelectionFillTheCell)
{
    // An invalid QColor has the components of black, the colour of the empty cell, so the fill
    // checks below could pass with nothing painted.
    ASSERT_TRUE(style->TableRowHover().isValid());
    ASSERT_TRUE(style->TableRowSelected().isValid());
    OrderMode model;
    Fill(model, 8, {{"US", "AAPL", "苹果", "1", "2", "买入", "已成交", "10:00:00"}, {"US", "TSLA"}});
    OrderModedelegateData painter(8);
    const QSize size(90, 26);
    // A corner pixel lies clear of the text and shows the bare fill.
    const QPoint corner(1, 1);

    EXPECT_TRUE(HasColourAt(PaintCell(painter, model, 0, 2, size), corner, Qt::black));
    // The hovered row is state of the painter, not part of the paint option, so it stays set for
    // the following calls and must touch row 0 alone.
    painter.SetHoverRow(0);
    EXPECT_TRUE(HasColourAt(PaintCell(painter, model, 0, 2, size), corner, style->TableRowHover()));
    EXPECT_TRUE(HasColourAt(PaintCell(painter, model, 1, 2, size), corner, Qt::black)) << "another row";
    const QImage selected = PaintCell(painter, model, 1, 2, size, QStyle::State_Enabled | QStyle::State_Selected);
    EXPECT_TRUE(HasColourAt(selected, corner, style->TableRowSelected()));
    // Text cells in the light text colour; the short row's missing cell shows "----" too.
    EXPECT_GT(CountColour(selected, QRect(QPoint(), size), QColor("#F7FBFF"), 40), 0);
}

// The top of a picture of that height, vertically centred in a cell as the painters do.
int CentreTop(const QSize& cell, int height)
{
    // QRect counts its bottom inclusively, so a 26-pixel cell has its centre at 12; the added 1
    // makes that 13, and a 26-pixel picture starts at 0.
    return QRect(QPoint(), cell).center().y() + 1 - height / 2;
}

// The 40-pixel frame of a sprite strip as it lands on black at the cell's left edge.
QImage ExpectedFrame(const QString& path, int frameX, int frameHeight, const QSize& size)
{
    // QImage equality looks at the format as well as the pixels, so this has to be the format
    // PaintCell returns.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter on(&image);
    on.drawPixmap(QPoint(0, CentreTop(size, frameHeight)), QPixmap(path), QRect(frameX, 0, 40, frameHeight));
    return image;
}

// The strip holds four frames of 40 pixels. Focus (80) wins over the mouse (40), and a flag of 0
// in column 8 gives the frame at 120 with or without the mouse.
TEST_F(TradeModeDelegates, RecallButtonFrameByStateAndFlag)
{
    const QString strip = style->IconRecall();
    ASSERT_EQ(QPixmap(strip).size(), QSize(160, 26));
    TodayEntrustMode model;
    Fill(model, 10, {{"HKEX", "00700", "腾讯", "1", "2", "买入", "已报", "10:00:00", "1", ""},
                     {"HKEX", "00700", "腾讯", "1", "2", "买入", "已成交", "10:00:00", "0", ""}});
    ModedelegateData painter(10);
    const QSize size(50, 26);
    const struct
    {
        const char* label;
        int row;
        QStyle::State state;
        int frame;
    } cases[] = {
        {"cancellable", 0, QStyle::State_Enabled, 0},
        {"under the mouse", 0, QStyle::State_Enabled | QStyle::State_MouseOver, 40},
        {"focus before mouse", 0, QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus, 80},
        {"not cancellable", 1, QStyle::State_Enabled, 120},
        {"not cancellable under the mouse", 1, QStyle::State_Enabled | QStyle::State_MouseOver, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PaintCell(painter, model, c.row, 8, size, c.state), ExpectedFrame(strip, c.frame, 26, size));
    }
    // The sprite's disabled frame differs from the normal one.
    EXPECT_NE(ExpectedFrame(strip, 0, 26, size), ExpectedFrame(strip, 120, 26, size));
}

TEST_F(TradeModeDelegates, IpoButtonsAndAllotmentColour)
{
    RecordMode records;
    // In column 9 the cell "3" picks the frame at 120 and "1" the one at 0; in column 10 "N" picks
    // 120 and "Y" picks 0.
    Fill(records, 12, {{"02150", "a", "1", "2", "3", "", "5", "6", "中签100股", "3", "N", ""},
                       {"02150", "a", "1", "2", "3", "", "5", "6", "未中签", "1", "Y", ""}});
    RecordModedelegateData painter(12);
    const QSize button(40, 20);
    EXPECT_EQ(PaintCell(painter, records, 0, 9, button), ExpectedFrame(style->IconView(), 120, 20, button));
    EXPECT_EQ(PaintCell(painter, records, 1, 9, button), ExpectedFrame(style->IconView(), 0, 20, button));
    EXPECT_EQ(PaintCell(painter, records, 0, 10, button), ExpectedFrame(style->IconRevoke(), 120, 20, button));
    EXPECT_EQ(PaintCell(painter, records, 1, 10, button), ExpectedFrame(style->IconRevoke(), 0, 20, button));

    const QSize cell(90, 26);
    const QRect all(QPoint(), cell);
    const QColor gold("#FFCE00");
    const QColor light("#F7FBFF");
    // The text 未中签 contains 中签, so a painter that searched for those two characters anywhere in
    // the cell would colour both rows gold; the second picture guards against that.
    const QImage allotted = PaintCell(painter, records, 0, 8, cell);
    EXPECT_GT(CountColour(allotted, all, gold, 40), 0);
    EXPECT_EQ(CountColour(allotted, all, light, 40), 0);
    const QImage missed = PaintCell(painter, records, 1, 8, cell);
    EXPECT_EQ(CountColour(missed, all, gold, 40), 0);
    EXPECT_GT(CountColour(missed, all, light, 40), 0);

    NewSharesMode offers;
    // Column 8 decides between button and blank: "1" draws the subscribe button, "0" leaves the
    // cell empty.
    Fill(offers, 10, {{"02150", "", "", "", "", "2024-03-05(剩余3天)", "", "", "1", ""},
                      {"02150", "", "", "", "", "2024-03-05", "", "", "0", ""}});
    NewSharesdelegateData offerPainter(10);
    EXPECT_EQ(PaintCell(offerPainter, offers, 0, 8, button), ExpectedFrame(style->IconSubscribe(), 0, 20, button));
    EXPECT_EQ(PaintCell(offerPainter, offers, 1, 8, button), ExpectedFrame(QString(), 0, 20, button)) << "blank";
    // An offer applied for: its text, greyed, in place of the button.
    NewSharesMode applied;
    Fill(applied, 10, {{"02150", "", "", "", "", "", "", "", "已认购", ""}});
    const QSize wide(60, 26);
    const QImage greyed = PaintCell(offerPainter, applied, 0, 8, wide);
    EXPECT_GT(CountColour(greyed, QRect(QPoint(), wide), QColor("#A2A3A3"), 40), 0);
    EXPECT_EQ(CountColour(greyed, QRect(QPoint(), wide), light, 40), 0);
    // The remaining days in red, and a date without them in plain text.
    const QSize date(160, 26);
    const QColor red("#E73C4F");
    EXPECT_GT(CountColour(PaintCell(offerPainter, offers, 0, 5, date), QRect(QPoint(), date), red, 40), 0);
    EXPECT_EQ(CountColour(PaintCell(offerPainter, offers, 1, 5, date), QRect(QPoint(), date), red, 40), 0);
}

// Two linked rows are joined by a line left of their badges: link 0 draws it from its middle down
// to the edge, link 1 from the edge to its middle, so the pieces meet between the rows. A first
// cell without a number after a comma counts as link 2 and gets no line.
TEST_F(TradeModeDelegates, StMarketCellConnectsLinkedRows)
{
    const QColor line = style->AssociatedOrderLine();
    ASSERT_TRUE(line.isValid());
    TodayEntrustModeST model;
    Fill(model, 12, {{"HKEX,0"}, {"HKEX,1"}, {"HKEX,2"}, {"HKEX"}, {"HKEX,x"}});
    ModeSTdelegateData painter(12);
    const QSize size(31, 40);
    const QPixmap badge(GetContractIcon(QStringLiteral("HKEX")));
    ASSERT_FALSE(badge.isNull());
    const int middle = CentreTop(size, badge.height()) + badge.height() / 2;
    // The badge starts at x 12. The vertical line runs at x 5, the short horizontal one reaches x
    // 10, and above and below sample the vertical one pixel inside the edges, at y 1 and 38.
    const QPoint elbow(12 - 7, middle);
    const QPoint above(12 - 7, 1);
    const QPoint below(12 - 7, size.height() - 2);
    const QPoint stub(12 - 2, middle);
    const struct
    {
        const char* label;
        int row;
        bool horizontal;
        bool up;
        bool down;
    } cases[] = {
        {"link 0 starts the pair downwards", 0, true, false, true},
        {"link 1 ends it upwards", 1, true, true, false},
        {"link 2: the badge only", 2, false, false, false},
        {"no ',': link 2", 3, false, false, false},
        {"no number: link 2", 4, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QImage image = PaintCell(painter, model, c.row, 0, size);
        EXPECT_EQ(HasColourAt(image, elbow, line) && HasColourAt(image, stub, line), c.horizontal);
        EXPECT_EQ(bool(HasColourAt(image, above, line)), c.up);
        EXPECT_EQ(bool(HasColourAt(image, below, line)), c.down);
        // The badge at x 12, vertically centred.
        const QPoint inBadge(12 + badge.width() / 2, middle);
        EXPECT_TRUE(HasColourAt(image, inBadge, badge.toImage().pixelColor(badge.width() / 2, badge.height() / 2)));
    }
}

TEST_F(TradeModeDelegates, StPriceCellShowsTheTriggerOnASecondLine)
{
    const QColor trigger = style->LossPriceFontColor();
    ASSERT_TRUE(trigger.isValid());
    TodayEntrustModeST model;
    // Price and trigger share one cell, split at the comma. "420.5," has an empty trigger and
    // "420.5" no comma; both leave a single line without the trigger colour.
    Fill(model, 12,
         {{"", "", "", "", "", "360.25,361"}, {"", "", "", "", "", "420.5,"}, {"", "", "", "", "", "420.5"}});
    ModeSTdelegateData painter(12);
    const QSize size(120, 40);
    // Halves of the 40-pixel cell, y 0 to 19 and 20 to 39, so a trigger on the wrong line shows
    // up.
    const QRect upper(0, 0, size.width(), size.height() / 2);
    const QRect lower(0, size.height() / 2, size.width(), size.height() / 2);
    const QColor text = style->TableFontColor();

    const QImage twoLines = PaintCell(painter, model, 0, 5, size);
    EXPECT_GT(CountColour(twoLines, lower, trigger, 40), 0);
    EXPECT_EQ(CountColour(twoLines, upper, trigger, 40), 0);
    EXPECT_GT(CountColour(twoLines, upper, text, 40), 0);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const QImage oneLine = PaintCell(painter, model, row, 5, size);
        EXPECT_EQ(CountColour(oneLine, QRect(QPoint(), size), trigger, 40), 0);
        EXPECT_GT(CountColour(oneLine, QRect(QPoint(), size), text, 40), 0);
    }
}

TEST_F(TradeModeDelegates, BadgesAndTheCfdColumn)
{
    OrderModeST model;
    Fill(model, 9, {{"US", "CfdOnStock"}, {"XX", "Stock"}});
    OrderModeSTdelegateData painter(9);
    const QSize size(40, 26);
    const QPixmap us(GetContractIcon(QStringLiteral("US")));
    const QPixmap cfd(style->IconContractCFD());
    ASSERT_FALSE(us.isNull());
    ASSERT_FALSE(cfd.isNull());
    // A badge sits half its own width from the left edge. Called with a null pixmap this gives a
    // plain black cell, the expected picture where nothing is drawn.
    const auto badgeAt = [&](const QPixmap& picture) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter on(&image);
        on.drawPixmap(picture.width() / 2, CentreTop(size, picture.height()), picture);
        return image;
    };
    EXPECT_EQ(PaintCell(painter, model, 0, 0, size), badgeAt(us));
    EXPECT_EQ(PaintCell(painter, model, 0, 1, size), badgeAt(cfd));
    EXPECT_EQ(PaintCell(painter, model, 1, 0, size), badgeAt(QPixmap())) << "unknown market: nothing";
    EXPECT_EQ(PaintCell(painter, model, 1, 1, size), badgeAt(QPixmap())) << "not a CFD: nothing";
}

} // namespace
