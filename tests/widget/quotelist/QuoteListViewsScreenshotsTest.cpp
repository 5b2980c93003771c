// A watch list's table under the default skin, scrolled both ways with a hovered, a
// selected and a pinned row, the sort icons in the header: for review by eye.
#include "CInstrumentListCenter.h"
#include "CMouseTracking.h"
#include "CStyleSheet.h"
#include "FrameTestSupport.h"
#include "FrozenHeaderView.h"
#include "FrozenTabView.h"
#include "MainFrameWidgetsSupport.h"
#include "Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The same two colours paint the model's cells and are searched for in the picture at the end of
// the test, so a change here moves both sides together.
const QColor kRise(0xF0, 0x3C, 0x3C);
const QColor kFall(0x1E, 0xC3, 0x7A);

// Column 0 the key, 1 the serial number, 2 the insertion order (hidden), then code,
// name, price, change and a scrolling tail of figures.
std::unique_ptr<QStandardItemModel> WatchList()
{
    // The length of this list sets the column count: 18, of which the last has an empty caption
    // and holds no figure. The widths array in the test needs one entry for each.
    const QStringList headers{QStringLiteral("key"),   QStringLiteral("序号"),   QStringLiteral("order"),
                              QStringLiteral("代码"),  QStringLiteral("名称"),   QStringLiteral("最新价"),
                              QStringLiteral("涨跌幅"), QStringLiteral("涨跌额"), QStringLiteral("成交量"),
                              QStringLiteral("成交额"), QStringLiteral("今开"),   QStringLiteral("昨收"),
                              QStringLiteral("最高"),  QStringLiteral("最低"),   QStringLiteral("换手率"),
                              QStringLiteral("市盈率"), QStringLiteral("总市值"), QString()};
    // Ten names serve 40 rows by remainder, so rows 0, 10, 20 and 30 share a name; the code keeps
    // their keys apart.
    const QStringList names{QStringLiteral("腾讯控股"), QStringLiteral("汇丰控股"), QStringLiteral("友邦保险"),
                            QStringLiteral("美团-W"),  QStringLiteral("小米集团-W"), QStringLiteral("阿里巴巴-SW"),
                            QStringLiteral("中国移动"), QStringLiteral("港交所"),   QStringLiteral("比亚迪股份"),
                            QStringLiteral("京东集团-SW")};
    const int rows = 40;
    auto model = std::make_unique<QStandardItemModel>(rows, headers.size());
    model->setHorizontalHeaderLabels(headers);
    for (int row = 0; row < rows; ++row) {
        // Four padded digits after a fixed zero: row 0 gives 00700 and row 9 gives 700 + 333 =
        // 1033, so 01033, the instrument the fixture pins.
        const QString code = QStringLiteral("0%1").arg(700 + row * 37, 4, 10, QLatin1Char('0'));
        // The remainder runs from 0 to 16, so the change lies between -2.67 and +2.67. Row 4 gives
        // 212 % 17 = 8 and thus exactly zero, which takes the neutral colour.
        const double change = ((row * 53) % 17 - 8) / 3.0;
        const double price = 40 + row * 9.35;
        const QColor colour = change > 0 ? kRise : change < 0 ? kFall : QColor(0xC8, 0xCC, 0xD8);
        const QStringList cells{QStringLiteral("HKSE.") + code, QString::number(row + 1), QString::number(row),
                                code, names.at(row % names.size()), QString::number(price, 'f', 3),
                                QString::asprintf("%+.2f%%", change), QString::asprintf("%+.3f", price * change / 100),
                                QStringLiteral("%1万").arg(120 + row * 7), QStringLiteral("%1亿").arg(1.5 + row * 0.3, 0, 'f', 2),
                                QString::number(price * 0.99, 'f', 3), QString::number(price / (1 + change / 100), 'f', 3),
                                QString::number(price * 1.02, 'f', 3), QString::number(price * 0.97, 'f', 3),
                                QStringLiteral("%1%").arg(0.12 + row * 0.01, 0, 'f', 2),
                                QString::number(8.5 + row, 'f', 2), QStringLiteral("%1亿").arg(300 + row * 41)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QStandardItem(cells.at(column));
            item->setTextAlignment(column == 4 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // Price, change in percent and change in amount share the rise or fall colour; the
            // other columns keep the view's own text colour.
            if (column >= 5 && column <= 7)
                item->setForeground(colour);
            // The model takes ownership of the item, so nothing here deletes it.
            model->setItem(row, column, item);
        }
        // The cells cover columns 0 to 16; this empty item fills column 17, which has a caption
        // slot but no value.
        model->setItem(row, headers.size() - 1, new QStandardItem());
    }
    return model;
}

class QuoteListViewsScreenshots : public ::testing::Test
{
protected:
    // The pin goes into a process-wide list, so TearDown has to take the same key out again, and
    // it clears the application's style sheet for the tests that follow.
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        CInstrumentListCenter::GetInstance()->addInstrumentTop(m_pinned);
    }
    void TearDown() override
    {
        CInstrumentListCenter::GetInstance()->delInstrumentTop(m_pinned);
        qApp->setStyleSheet(QString());
    }

    // Must equal the key WatchList builds for row 9, which the test checks before it relies on
    // that row number.
    const instrument_key m_pinned{QStringLiteral("HKSE"), QStringLiteral("01033")};
};

TEST_F(QuoteListViewsScreenshots, FrozenColumnsScrolledWithHoverSelectionAndPin)
{
    // Declared before the view and therefore destroyed after it, so the view never outlives the
    // model it points to.
    std::unique_ptr<QStandardItemModel> model = WatchList();
    FrozenTabView view(model.get(), Market::OPTIONAL_HK);
    const int widths[] = {0, 44, 0, 70, 110, 80, 80, 80, 90, 90, 80, 80, 80, 80, 70, 70, 90, 1};
    for (int column = 0; column < model->columnCount(); ++column)
        view.setColumnWidth(column, widths[column]);
    view.verticalHeader()->setDefaultSectionSize(30);
    // Counts model columns, hidden ones included: 0 to 6 are frozen, of which 1, 3, 4, 5 and 6 can
    // be seen.
    view.SetFrozenColumnCount(7);
    view.SetResizableColumns({5, 6, 7, 8, 9, 10});
    view.SetColumnHidden(0, true);
    view.SetColumnHidden(2, true);
    view.SetSortableColumns({7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    view.SetRowDragEnabled(true);
    // Space left over on the right goes to the empty column 17, so the columns with figures keep
    // the widths set above.
    view.horizontalHeader()->setStretchLastSection(true);
    view.horizontalHeader()->setSortIndicator(12, Qt::DescendingOrder);
    CMouseTracking::GetInstance()->EnableMouseTracking(&view);
    view.resize(900, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    view.verticalScrollBar()->setValue(3 * 30);
    // 260 is the width of columns 7, 8 and 9 (80 + 90 + 90), so column 10 comes first after the
    // frozen block and the sort column 12 is fully in sight.
    view.horizontalScrollBar()->setValue(260);
    QApplication::processEvents();

    const int pinnedRow = 9; // "HKSE.01033"
    // Stops the test if the generated codes change, since the pinned colour would then be looked
    // for in the wrong row.
    ASSERT_EQ(model->index(pinnedRow, 0).data().toString(), QStringLiteral("HKSE.01033"));
    const int selectedRow = 5;
    const int hoverRow = 7;
    view.selectRow(selectedRow);
    // x = 60 lies inside the frozen block while y comes from a cell in the scrolled part, so this
    // checks that hovering over the frozen columns sets the hover row of the whole view.
    const QPoint hover(60, view.visualRect(model->index(hoverRow, 12)).center().y());
    WidgetTest::MoveCursor(&view, view.viewport()->mapToGlobal(hover));
    WidgetTest::MoveCursor(&view, view.viewport()->mapToGlobal(hover + QPoint(1, 0)));
    ASSERT_EQ(view.HoverRow(), hoverRow);

    // All pixel checks below read this one picture, whose coordinates are those of the view and
    // not of its viewport.
    const QImage picture = view.grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("quotelist_frozen_table"))
                     .isEmpty());

    // The frozen block: shown over the left of the table, captions of its own, never scrolled.
    QTableView* frozen = view.FrozenView();
    ASSERT_TRUE(frozen->isVisible());
    // The visible frozen columns 1, 3, 4, 5 and 6 add up to 384; the hidden 0 and 2 add nothing.
    EXPECT_EQ(frozen->width(), 44 + 70 + 110 + 80 + 80);
    EXPECT_TRUE(view.FrozenHeader()->isVisible());
    EXPECT_EQ(view.FrozenHeader()->width(), frozen->width());
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("名称"));
    EXPECT_FALSE(view.FrozenHeader()->isSectionHidden(4));
    EXPECT_GT(view.horizontalHeader()->offset(), 0);

    // Rows by colour, in the frozen part and in the scrolled part alike.
    const QPoint origin = view.viewport()->pos();
    // Column 12 supplies only the row's top and height. The two areas leave out the pixel column
    // at the block's right edge: the frozen one is 383 px wide and the scrolling one begins at
    // 385.
    const auto rowArea = [&](int row, bool frozenPart) {
        const QRect cell = view.visualRect(model->index(row, 12)).translated(origin);
        return frozenPart ? QRect(origin.x(), cell.top(), frozen->width() - 1, cell.height())
                          : QRect(origin.x() + frozen->width() + 1, cell.top(), 300, cell.height());
    };
    const struct
    {
        int row;
        QColor colour;
    } rows[] = {{hoverRow, QColor(29, 34, 40)}, {selectedRow, QColor(0x26, 0x2D, 0x36)}, {pinnedRow, QColor(0x29, 0x2E, 0x33)}};
    for (const auto& r : rows) {
        for (const bool frozenPart : {true, false}) {
            const QRect area = rowArea(r.row, frozenPart);
            // More than half of the area must have the row's colour; the rest is left to the texts
            // drawn on it.
            EXPECT_GT(WidgetTest::CountNear(picture, area, r.colour, 1), area.width() * area.height() / 2)
                << "row " << r.row << (frozenPart ? " frozen" : " scrolling");
        }
    }
    // The sort column's icon: its lower arrow lit.
    QHeaderView* header = view.horizontalHeader();
    // The viewport position already has the scroll offset taken off: column 12 begins at 804 - 260
    // = 544 and is 80 wide, so its last 18 px begin at 606.
    const int iconLeft = header->sectionViewportPosition(12) + header->sectionSize(12) - 18;
    EXPECT_GT(WidgetTest::CountNear(picture, QRect(iconLeft, header->height() / 2, 18, header->height() / 2),
                                    QColor(0x5C, 0x94, 0xEC), 40),
              5);
    // Rise and fall colours are drawn.
    EXPECT_GT(WidgetTest::CountNear(picture, picture.rect(), kRise, 30), 100);
    // Both colours are in sight without further scrolling: row 5 rises by 0.67 and row 9 falls by
    // 2.33.
    EXPECT_GT(WidgetTest::CountNear(picture, picture.rect(), kFall, 30), 100);
}

} // namespace
