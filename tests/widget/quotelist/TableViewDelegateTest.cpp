// The quote lists' cell painter, read off the painted table: pinned watch-list rows, the
// drop line of a dragged row and the rise/fall colours of a selected row.
#include "CInstrumentListCenter.h"
#include "FrozenTabView.h"
#include "MainFrameWidgetsSupport.h"
#include "QuoteTableFixture.h"
#include "TableViewDelegate.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pixel tests search for this exact background, so it has to match the colour the painter
// gives pinned cells.
const QColor kPinned(0x29, 0x2E, 0x33);

// A shown quote table with its model, ready to be photographed. The constructor waits until the
// window is exposed, because a table that is not yet laid out gives no usable cell rectangles.
struct Painted
{
    explicit Painted(Market::EMarketType type) : view(model.get(), type)
    {
        // Dark cells, as in the client: a white line must stand out.
        QPalette dark = view.palette();
        dark.setColor(QPalette::Base, QColor(0x0F, 0x11, 0x16));
        dark.setColor(QPalette::Text, QColor(0xE8, 0xEA, 0xF0));
        view.setPalette(dark);
        view.resize(700, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Repaints at once instead of waiting for the event loop, so delegate settings changed just
    // before the call are in the picture. The grab covers the whole view, headers included.
    QImage Picture() const
    {
        view.viewport()->repaint();
        return view.grab().toImage();
    }
    QRect Cell(int row, int column) const
    {
        // visualRect counts from the viewport's corner while the picture starts at the view's
        // corner. Without the shift the rectangle would lie off by the size of the headers.
        return view.visualRect(model->index(row, column)).translated(view.viewport()->pos());
    }

    // Declared before the view on purpose: members are built in this order, so the model exists
    // when the view takes its pointer, and it is destroyed after the view.
    std::unique_ptr<QStandardItemModel> model = QuoteListTest::MakeQuoteModel(8, 6);
    mutable FrozenTabView view;
};

// The pin lives in a process-wide singleton, so it is taken back after each test; otherwise row 2
// would stay pinned for the tests that follow.
class PinnedRows : public ::testing::Test
{
protected:
    void SetUp() override { CInstrumentListCenter::GetInstance()->addInstrumentTop(kPinnedKey); }
    void TearDown() override { CInstrumentListCenter::GetInstance()->delInstrumentTop(kPinnedKey); }

    const instrument_key kPinnedKey{QStringLiteral("HKSE"), QStringLiteral("00002")};
};

TEST_F(PinnedRows, WatchListsPaintPinnedRowsOnTheirOwnBackground)
{
    ASSERT_TRUE(CInstrumentListCenter::GetInstance()->GetInstrumentIsTop(kPinnedKey));
    for (const Market::EMarketType type : {Market::OPTIONAL_ALL, Market::OPTIONAL_HK, Market::OPTIONAL_FUTURES}) {
        Painted table(type);
        const QImage picture = table.Picture();
        const QRect pinned = table.Cell(2, 3);
        // More than half of the cell is enough, since the text covers part of the background. Row
        // 3 is the unpinned neighbour and may not hold a single such pixel.
        EXPECT_GT(WidgetTest::CountNear(picture, pinned, kPinned), pinned.width() * pinned.height() / 2) << type;
        EXPECT_EQ(WidgetTest::CountNear(picture, table.Cell(3, 3), kPinned), 0) << type;
    }
}

TEST_F(PinnedRows, OtherListsDoNot)
{
    for (const Market::EMarketType type : {Market::HK_MAIN_BOARD, Market::SELECT_HK, Market::EMarketType(0)}) {
        Painted table(type);
        EXPECT_EQ(WidgetTest::CountNear(table.Picture(), table.Cell(2, 3), kPinned), 0) << type;
    }
    EXPECT_EQ(TableViewDelegate().MarketType(), Market::EMarketType(0)) << "a delegate knows no type until told";
}

TEST(DropLine, MarksTheSideTheDraggedRowLandsOn)
{
    Painted table(Market::OPTIONAL_ALL);
    TableViewDelegate* delegate = table.view.Delegate();
    // Counts white pixels in a strip one pixel high. A count equal to the cell's width means an
    // unbroken line.
    const auto whiteAlong = [](const QImage& picture, const QRect& cell, int y) {
        return WidgetTest::CountNear(picture, QRect(cell.left(), y, cell.width(), 1), Qt::white);
    };

    // Dragged down from row 1: the line runs along the bottom of row 4.
    delegate->SetPressedRow(1);
    delegate->SetDropIndicatorRow(4);
    QImage picture = table.Picture();
    QRect cell = table.Cell(4, 2);
    EXPECT_EQ(whiteAlong(picture, cell, cell.bottom()), cell.width());
    EXPECT_LT(whiteAlong(picture, cell, cell.top()), cell.width());

    // Dragged up from row 6: along its top.
    delegate->SetPressedRow(6);
    // The drop row is still 4; with the pressed row now below it, the line has to change sides.
    picture = table.Picture();
    EXPECT_EQ(whiteAlong(picture, cell, cell.top()), cell.width());
    EXPECT_LT(whiteAlong(picture, cell, cell.bottom()), cell.width());

    delegate->SetDropIndicatorRow(-1);
    picture = table.Picture();
    EXPECT_LT(whiteAlong(picture, cell, cell.top()), cell.width());
}

TEST(SelectedRow, KeepsTheRiseAndFallColours)
{
    Painted table(Market::HK_MAIN_BOARD);
    const QColor rise(0xF0, 0x30, 0x30);
    QStandardItem* price = table.model->item(1, 3);
    // Long text yields enough coloured pixels to count; the tolerance of 40 also takes in blended
    // glyph edges.
    price->setText(QStringLiteral("88888.888"));
    price->setForeground(rise);
    table.view.selectRow(1);
    ASSERT_TRUE(table.view.selectionModel()->isRowSelected(1, QModelIndex()));

    const QImage picture = table.Picture();
    EXPECT_GT(WidgetTest::CountNear(picture, table.Cell(1, 3), rise, 40), 10);
    const QColor highlightedText = table.view.palette().color(QPalette::HighlightedText);
    EXPECT_GT(WidgetTest::CountNear(picture, table.Cell(1, 4), highlightedText, 40), 10)
        << "cells without a colour of their own keep the selection's text colour";
}

} // namespace
