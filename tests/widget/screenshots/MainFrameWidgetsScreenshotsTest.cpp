/*
 * Builds widgets of the main frame with sample data, grabs each as a picture, saves it and checks
 * layout, texts and colours. A test assembles its widget and hands it to Save or SaveOver, which
 * show it, let pending events run, write the picture and return the image. The test then finds
 * child widgets or table cells as rectangles in that image and counts or compares pixels there.
 * Widget coordinates serve directly as image coordinates, so a picture and its rectangles must
 * refer to the same root widget. The style sheet and the colour configuration are shared by the
 * whole process, so they have to be set before a widget is painted.
 */
#include "BaseBombBox.h"
#include "CBaseItemDelegate.h"
#include "CBaseTextEdit.h"
#include "CButtonFactory.h"
#include "CSelectableTableModel.h"
#include "CStyleConfig.h"
#include "CStyleSheet.h"
#include "CToast.h"
#include "CTradeTableView.h"
#include "CVolumeDelegate.h"
#include "EmptyPrompt.h"
#include "FrameTestSupport.h"
#include "IconLabel.h"
#include "MainFrameWidgetsSupport.h"
#include "OrderPrompt.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "ServiceWarn.h"
#include "StepMessageBase.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

using WidgetTest::TestTable;

// Pictures of the main states under the default skin, for review by eye.
class MainFrameWidgetsScreenshots : public ::testing::Test
{
protected:
    // The sheet belongs to the whole application, so it is set again before each test instead of
    // relying on what an earlier one left.
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    // Clears the application's sheet, so that later tests in the same process do not inherit this
    // skin.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // The checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    // A failed save is reported under the picture's name and the image is still returned, so the
    // caller's own checks run too.
    static QImage Save(QWidget* widget, const char* name)
    {
        widget->show();
        // Runs the layout and paint events queued by show(), so that the grab and the later
        // geometry checks see the settled widget.
        QApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
        EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
        return picture;
    }

    // A translucent window drawn on the dark page it would float over; the window's own
    // picture (without the margin) is returned.
    static QImage SaveOver(QWidget* window, const char* name, int margin = 24)
    {
        window->show();
        QApplication::processEvents();
        const QImage own = window->grab().toImage();
        // The margin counts on both sides: a window of 200 x 40 with the default margin of 24
        // gives a picture of 248 x 88.
        QImage picture(window->size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be filled before the window is drawn over
        // it.
        picture.fill(QColor(0x0D, 0x0E, 0x14));
        QPainter painter(&picture);
        painter.drawImage(margin, margin, own);
        // The painter has to let go of the image before the image is saved.
        painter.end();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
        // Tests the window's own picture, since the combined one also holds the page colour around
        // the window.
        EXPECT_TRUE(KestTest::IsNotBlank(own)) << name;
        return own;
    }

    // A cell of a table in the coordinates of the picture of `root`.
    static QRect Cell(const QTableView* table, const QWidget* root, int row, int column)
    {
        // visualRect answers in viewport coordinates, where the first row starts below any header.
        // Mapping the viewport's origin to the root adds the header, the frame and the table's
        // place in the page. The root must be an ancestor of the table, as mapTo requires.
        const QRect cell = table->visualRect(table->model()->index(row, column));
        return cell.translated(table->viewport()->mapTo(root, QPoint(0, 0)));
    }

    // How many pixels of the cell are in the colour of the role (the configuration's, for the
    // current colour mode).
    static int Coloured(const QImage& picture, const QTableView* table, const QWidget* root, int row, int column,
                        ColorType role)
    {
        // The role is turned into a colour at the moment of the call, so the colour mode must
        // still be the one in which the picture was painted.
        return KestTest::CountColour(picture, Cell(table, root, row, column), KestConfig::getInstance()->getColor(role), 30);
    }

    // An icon and a text side by side, the icon on the left, both inside the window.
    static void ExpectIconBeforeText(const QWidget* window, const char* icon, const char* text, const QImage& picture)
    {
        // Both children are found by object name, which differs between widgets: "icon" and "text"
        // in the toasts, "label_icon" and "label_text" in the icon label.
        EXPECT_TRUE(KestTest::ChildShownWithin(window, QLatin1String(icon), window->rect()));
        EXPECT_TRUE(KestTest::ChildShownWithin(window, QLatin1String(text), window->rect()));
        const QRect iconRect = KestTest::RectIn(window->findChild<QWidget*>(QLatin1String(icon)), window);
        EXPECT_LT(iconRect.left(), KestTest::RectIn(window->findChild<QWidget*>(QLatin1String(text)), window).left());
        // The rectangle is relative to the window, so the picture must show exactly that window
        // from its top left corner. This is why SaveOver returns the picture without the margin.
        EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(iconRect)));
    }

    // Without a parent the caller owns the page; the tests hold it in a unique_ptr, and widgets
    // added to its layout are deleted with it.
    static QWidget* Page(QWidget* parent = nullptr)
    {
        auto* page = new QWidget(parent);
        page->setAttribute(Qt::WA_StyledBackground);
        // A sheet without a selector also applies to the child widgets. Children that need another
        // background have to override it, as the caption in the icon label test does with a
        // transparent one.
        page->setStyleSheet(QStringLiteral("background-color: #0D0E14;"));
        return page;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test, including the style sheet changes.
    WidgetTest::ColourMode m_mode;
};

// The tick list of the stock page: time and price painted by the common delegate, the
// volume with its direction arrow.
std::unique_ptr<TestTable> TickTable()
{
    // The capacity of 10 matches the ten ticks added below, which is what the IsFull check at the
    // end relies on.
    auto table = std::make_unique<TestTable>(
        QStringList{QStringLiteral("时间"), QStringLiteral("价格"), QStringLiteral("成交量")}, 10);
    const char* names[3] = {"tickTime", "tickPrice", "tickVolume"};
    for (int column = 0; column < 3; ++column) {
        // Declared as the common base, so that the volume column can take the derived delegate
        // while the setup below stays the same for the three columns.
        std::shared_ptr<CCommonDelegate> delegate;
        if (column == 2)
            delegate = std::make_shared<CVolumeDelegate>();
        else
            delegate = std::make_shared<CCommonDelegate>();
        delegate->SetObjectName(QLatin1String(names[column]));
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        table->SetColumnDelegate(column, delegate);
    }
    table->SetDecoration(0, Decoration{});
    table->SetDecoration(1, Decoration{});
    // The volume column is aligned to the right; time and price keep the default decoration.
    table->SetDecoration(2, Decoration{Qt::AlignRight | Qt::AlignVCenter, 8, true});
    // The numbers for price and volume choose the colour: 1 is up, 2 is down and 0 is neither.
    // They are set independently, so the rows include mixed cases, such as 388.20 rising with a
    // volume of no direction, 387.60 unchanged with a falling volume, and "--" in place of a
    // volume.
    const struct
    {
        const char* time;
        const char* price;
        int priceRole;
        const char* volume;
        int direction;
    } ticks[] = {
        {"09:41:02", "388.20", 1, "1200", 1},  {"09:41:02", "388.00", 2, "300", 2},
        {"09:41:03", "388.00", 2, "2.1万", 2}, {"09:41:05", "388.20", 1, "500", 1},
        {"09:41:05", "388.20", 1, "100", 0},   {"09:41:06", "388.40", 1, "35.6万", 1},
        {"09:41:08", "388.40", 1, "800", 0},   {"09:41:09", "388.20", 1, "--", 1},
        {"09:41:11", "387.80", 2, "4600", 2},  {"09:41:12", "387.60", 0, "1.5万", 2},
    };
    for (const auto& tick : ticks)
        table->AddRow({{QString::fromUtf8(tick.time), 0},
                       {QString::fromUtf8(tick.price), tick.priceRole},
                       {QString::fromUtf8(tick.volume), tick.direction}});
    table->ShowHorizontalHeader(true);
    table->SetFixedHeightByRows(10);
    table->UpdateUI();
    // A non-fatal check, so the table is returned to the test even if it fails.
    EXPECT_TRUE(table->IsFull());
    return table;
}

// The order book of one side: level, price and volume, prices coloured against the close.
std::unique_ptr<TestTable> OrderBook()
{
    // The five sell levels come first, from the highest price down, then the five buy levels, so
    // row 4 is sell one and row 5 is buy one.
    auto table = std::make_unique<TestTable>(
        QStringList{QStringLiteral("档位"), QStringLiteral("价格"), QStringLiteral("数量")}, 10);
    for (int column = 0; column < 3; ++column) {
        auto delegate = std::make_shared<CCommonDelegate>();
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        table->SetColumnDelegate(column, delegate);
    }
    const char* levels[10] = {"卖五", "卖四", "卖三", "卖二", "卖一", "买一", "买二", "买三", "买四", "买五"};
    const char* prices[10] = {"389.20", "389.00", "388.80", "388.60", "388.40",
                              "388.20", "388.00", "387.80", "387.60", "387.40"};
    const char* volumes[10] = {"3.2万", "8600", "1.1万", "4200", "900", "2300", "1.8万", "7500", "--", "6.4万"};
    // The colour follows from the row number and not from comparing prices: rows 0 to 5 (389.20 to
    // 388.20) are up, rows 6 to 8 (388.00 to 387.60) are down and row 9 (387.40) is unchanged. The
    // tests pick their cells by these rows, so changing the split means changing the cells they
    // check.
    for (int level = 0; level < 10; ++level)
        table->AddRow({{QString::fromUtf8(levels[level]), 0},
                       {QString::fromUtf8(prices[level]), level < 6 ? 1 : (level == 9 ? 0 : 2)},
                       {QString::fromUtf8(volumes[level]), 0}});
    table->UpdateUI();
    table->ShowHorizontalHeader(true);
    table->SetFixedHeightByRows(0);
    return table;
}

// Runs the same data through both colour modes and builds new tables each time, so that nothing
// painted under the first mode is carried into the second picture.
TEST_F(MainFrameWidgetsScreenshots, FilledTablesColourPricesAndVolumesByTheMode)
{
    for (const char* mode : {"red_up", "green_up"}) {
        SCOPED_TRACE(mode);
        // Set before the tables are built, so that painting and the later colour lookups in
        // Coloured use the same mode.
        WidgetTest::ColourMode::Set(QLatin1String(mode));
        std::unique_ptr<QWidget> page(Page());
        auto* row = new QHBoxLayout(page.get());
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(16);
        std::unique_ptr<TestTable> bookTable = OrderBook();
        std::unique_ptr<TestTable> tickTable = TickTable();
        // Plain pointers are taken before release() empties the unique_ptrs, because the checks
        // below still need the tables.
        TestTable* book = bookTable.get();
        TestTable* ticks = tickTable.get();
        // Adding a table to the page's layout makes the page its parent, so the page deletes it at
        // the end of the round. Releasing it here prevents a second deletion.
        row->addWidget(bookTable.release(), 0, Qt::AlignTop);
        row->addWidget(tickTable.release(), 0, Qt::AlignTop);
        page->resize(520, 260);
        const QImage picture =
            Save(page.get(), mode == QLatin1String("red_up") ? "table_filled_red_up" : "table_filled_green_up");
        // The book on the left, the ticks on the right, all rows shown.
        EXPECT_TRUE(KestTest::IsShownWithin(book, page.get(), QRect(0, 0, 260, 260)));
        // The two allowed areas overlap between x = 250 and x = 260, so the exact border between
        // the tables may move a little without failing the test.
        EXPECT_TRUE(KestTest::IsShownWithin(ticks, page.get(), QRect(250, 0, 270, 260)));
        for (const char* text : {"档位", "卖五", "买五", "389.20", "6.4万", "时间", "成交量", "09:41:12", "35.6万"})
            EXPECT_TRUE(KestTest::ShowsText(page.get(), QString::fromUtf8(text))) << text;
        // The last cell of the last row lies furthest down and to the right, so if it is inside
        // the page, the rows above it are not cut off at the bottom either.
        EXPECT_TRUE(page->rect().contains(Cell(book, page.get(), 9, 2)));
        EXPECT_TRUE(page->rect().contains(Cell(ticks, page.get(), 9, 2)));
        // Rising prices (sell five) in the up colour, falling ones (buy two) in the down colour,
        // whichever colours the mode gives them; unchanged ones (buy five) in neither.
        EXPECT_GT(Coloured(picture, book, page.get(), 0, 1, COLOR_UP), 10);
        // Counting the opposite colour as well catches a cell that mixes both colours.
        EXPECT_EQ(Coloured(picture, book, page.get(), 0, 1, COLOR_DOWN), 0);
        EXPECT_GT(Coloured(picture, book, page.get(), 6, 1, COLOR_DOWN), 10);
        // Two counts can add up to zero only if both are zero, so one check covers both colours.
        EXPECT_EQ(Coloured(picture, book, page.get(), 9, 1, COLOR_UP) + Coloured(picture, book, page.get(), 9, 1, COLOR_DOWN), 0);
        // A tick's volume in the colour of its direction, with its arrow.
        EXPECT_GT(Coloured(picture, ticks, page.get(), 0, 2, COLOR_UP), 10);
        EXPECT_GT(Coloured(picture, ticks, page.get(), 1, 2, COLOR_DOWN), 10);
    }
    // The loop ends with green_up still set. The checks inside it compare the picture with the
    // configuration's own colours and would pass whatever those were, so this one looks at the hue
    // itself.
    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    EXPECT_GT(up.green(), up.red()) << "green up after the second picture";
}

// Paints the cell background from the model (role 8), then the cell as the common delegate.
class SelectableDelegate : public CCommonDelegate
{
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A cell for which the model gives no background yields an invalid colour and is not
        // filled. The fill has to come before the common delegate paints, or it would cover the
        // text.
        const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
        if (background.isValid())
            painter->fillRect(option.rect, background);
        CCommonDelegate::paint(painter, option, index);
    }
};

// A small table wired by hand around CSelectableTableModel: the constructor connects the model to
// the row list, sets the delegates and then adds five fixed rows, so that a test only has to
// choose a selection.
class SelectableTable : public CBaseTableView
{
public:
    void SetType(int) override {}
    SelectableTable()
    {
        auto* model = new CSelectableTableModel;
        model->m_headerList = QStringList{QStringLiteral("档位"), QStringLiteral("价格"), QStringLiteral("数量")};
        // The model gets a pointer to the table's own row list and not a copy, so rows appended to
        // the list below are the ones the model reads.
        model->m_pRowData = m_pRowList.get();
        m_pModel = model;
        setModel(model);
        m_nCapacity = 5;
        for (int column = 0; column < 3; ++column) {
            auto delegate = std::make_shared<SelectableDelegate>();
            delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
            // Qt does not take ownership of a column delegate. The shared pointer kept in
            // m_delegates is what keeps it alive after this round of the loop.
            setItemDelegateForColumn(column, delegate.get());
            m_delegates[column] = delegate;
        }
        const char* levels[5] = {"买一", "买二", "买三", "买四", "买五"};
        const char* prices[5] = {"388.20", "388.00", "387.80", "387.60", "387.40"};
        // The volumes are multiples of 1200, from 1200 in the first row to 6000 in the fifth. The
        // prices all have role 2 and the other cells role 0.
        for (int level = 0; level < 5; ++level)
            m_pRowList->append({new TableCell{QString::fromUtf8(levels[level]), 0},
                                new TableCell{QString::fromUtf8(prices[level]), 2},
                                new TableCell{QStringLiteral("%1").arg(1200 * (level + 1)), 0}});
        SetRowHeight(24);
        ShowHorizontalHeader(false);
        SetFixedHeightByRows(5);
        // The rows went straight into the shared list, so the update comes last, when list, row
        // height and header are in place.
        UpdateUI();
    }
    // The cast holds because the constructor puts a CSelectableTableModel into m_pModel; replacing
    // the model with another type would break it.
    CSelectableTableModel* Model() const { return static_cast<CSelectableTableModel*>(m_pModel.data()); }
};

TEST_F(MainFrameWidgetsScreenshots, SelectedPriceCell)
{
    std::unique_ptr<QWidget> page(Page());
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(12, 12, 12, 12);
    auto* table = new SelectableTable;
    column->addWidget(table);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    // The first colour is for the rest of the selected row, the second for the selected cell
    // itself, as the checks on row 1 below show.
    table->Model()->SetSelection(table->Model()->index(1, 1), style->TableRowHover(), style->TableCellPressed());
    page->resize(300, 150);
    const QImage picture = Save(page.get(), "table_selected_cell");
    // The pressed cell filled in its colour, its row in the hover colour, other rows in neither.
    const QRect cell = Cell(table, page.get(), 1, 1);
    // Half the area is enough, since the price text covers part of the fill. A cell of 100 x 24
    // would need more than 1200 pixels in the pressed colour.
    EXPECT_GT(KestTest::CountColour(picture, cell, style->TableCellPressed()), cell.width() * cell.height() / 2);
    EXPECT_GT(KestTest::CountColour(picture, Cell(table, page.get(), 1, 0), style->TableRowHover()), 100);
    // The cell below must be free of the pressed colour and the row above free of the hover
    // colour, so a fill that spills over in either direction is noticed.
    EXPECT_EQ(KestTest::CountColour(picture, Cell(table, page.get(), 2, 1), style->TableCellPressed()), 0);
    EXPECT_EQ(KestTest::CountColour(picture, Cell(table, page.get(), 0, 0), style->TableRowHover()), 0);
    EXPECT_TRUE(KestTest::ShowsText(page.get(), QStringLiteral("388.00")));
}

// Paints the hovered row in the holder's hover colour.
class HoverDelegate : public CBaseItemDelegate
{
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row number is kept by the base class and changes as the table reports the cursor.
        // The fill comes first so that the text is drawn over it.
        if (index.row() == m_nHoverRow)
            painter->fillRect(option.rect, CStyleConfig::GetInstance()->TableRowHover());
        // The option is const, so the text colour is set in a copy, which is then passed to the
        // base class.
        QStyleOptionViewItem plain(option);
        plain.palette.setColor(QPalette::Text, CStyleConfig::GetInstance()->TableFontColor());
        CBaseItemDelegate::paint(painter, plain, index);
    }
};

// Goes through the real hover path: the cursor is moved over the table, the table tells the
// delegate the row, and the delegate paints it. Nothing sets the hovered row directly.
TEST_F(MainFrameWidgetsScreenshots, RecordTableWithHoveredRow)
{
    QStandardItemModel records(0, 6);
    records.setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("代码"), QStringLiteral("名称"),
                                       QStringLiteral("方向"), QStringLiteral("价格"), QStringLiteral("状态")});
    const QStringList rows[] = {
        {"09:31:05", "00700", "腾讯控股", "买入", "388.20", "全部成交"},
        {"09:45:17", "09988", "阿里巴巴-W", "卖出", "82.35", "已撤单"},
        {"10:02:44", "AAPL", "苹果", "买入", "189.72", "部分成交"},
        {"10:15:09", "03690", "美团-W", "买入", "121.40", "等待成交"},
        {"10:30:51", "TSLA", "特斯拉", "卖出", "247.10", "全部成交"},
    };
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items.append(new QStandardItem(text));
        // The model takes ownership of the items, so they are not deleted here.
        records.appendRow(items);
    }
    QWidget window;
    window.setStyleSheet(QStringLiteral("background-color: #1D2228;"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(12, 0, 12, 0); // a record page's side margins
    auto* table = new CTradeTableView;
    layout->addWidget(table);
    // Neither setItemDelegate nor setModel takes ownership, so the delegate and the records stay
    // local objects of the test.
    HoverDelegate delegate;
    table->setModel(&records);
    table->setItemDelegate(&delegate);
    table->SetHoverHelper(&delegate);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Five columns of 86 px take 430 of the 536 px between the side margins. The last column gets
    // no width here.
    for (int column = 0; column < 5; ++column)
        table->setColumnWidth(column, 86);
    window.resize(560, 210);
    window.show();
    // The cell's rectangle and its global position are needed next, and they are reliable only
    // once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect cell = table->visualRect(records.index(2, 2));
    WidgetTest::MoveCursor(&window, table->viewport()->mapToGlobal(cell.center()));
    // Stops the test here if the cursor did not reach row 2, as the colour checks below would then
    // say nothing useful.
    ASSERT_EQ(delegate.GetHoverRow(), 2);
    const QImage picture = Save(&window, "trade_table_hover");
    // The whole hovered row in the hover colour, the rows around it not.
    const QColor hover = CStyleConfig::GetInstance()->TableRowHover();
    // The cursor is over column 2 alone, so checking the six columns shows that the highlight
    // covers the row and not just the cell.
    for (int column = 0; column < 6; ++column) {
        const QRect hovered = Cell(table, &window, 2, column);
        EXPECT_GT(KestTest::CountColour(picture, hovered, hover), hovered.width() * hovered.height() / 2) << column;
        EXPECT_EQ(KestTest::CountColour(picture, Cell(table, &window, 1, column), hover), 0) << column;
    }
    for (const char* text : {"时间", "状态", "阿里巴巴-W", "部分成交", "247.10"})
        EXPECT_TRUE(KestTest::ShowsText(&window, QString::fromUtf8(text))) << text;
    // The last cell being inside the window shows that all five rows fit without scrolling.
    EXPECT_TRUE(window.rect().contains(Cell(table, &window, 4, 5)));
}

TEST_F(MainFrameWidgetsScreenshots, ToastsShowTheirIconBeforeTheText)
{
    const CStyleConfig* style = CStyleConfig::GetInstance();
    CToast* success = new CToast;
    success->SetIcon(style->IconToastSuccess());
    success->SetText(QStringLiteral("添加自选成功"));
    const QImage done = SaveOver(success, "toast_success");
    // Works on the picture without the margin, in which the toast's own coordinates are valid.
    ExpectIconBeforeText(success, "icon", "text", done);
    EXPECT_TRUE(KestTest::ShowsText(success, QStringLiteral("添加自选成功")));
    success->close();

    CToast* failure = new CToast;
    failure->SetIcon(style->IconToastFail());
    failure->SetText(QStringLiteral("撤单失败：订单已成交"));
    const QImage failed = SaveOver(failure, "toast_fail");
    ExpectIconBeforeText(failure, "icon", "text", failed);
    EXPECT_TRUE(KestTest::ShowsText(failure, QStringLiteral("撤单失败：订单已成交")));
    // Success and failure icons differ (a green tick, a red cross).
    const QRect icon = KestTest::RectIn(failure->findChild<QWidget*>(QStringLiteral("icon")), failure);
    // Each icon is cut from its own toast's picture, at the place it has in that toast, since the
    // texts differ in length and so may the layouts.
    EXPECT_NE(done.copy(KestTest::RectIn(success->findChild<QWidget*>(QStringLiteral("icon")), success)), failed.copy(icon));
    failure->close();
}

TEST_F(MainFrameWidgetsScreenshots, IconLabelStandsUnderItsCaptionWithIconAndText)
{
    std::unique_ptr<QWidget> page(Page());
    // The page is small on purpose: the area checked below runs exactly to its right and bottom
    // edges, 16 + 304 = 320 and 40 + 70 = 110.
    page->resize(320, 110);
    auto* caption = new QLabel(QStringLiteral("委托数量"), page.get());
    caption->setStyleSheet(QStringLiteral("color: #A6ADB8; font-size: 13px; background: transparent;"));
    caption->move(16, 16);
    auto* notice = new IconLabel(page.get());
    notice->SetIcon(QStringLiteral(":/skin/default/img/notice/warn.png"));
    notice->SetText(QStringLiteral("数量须为每手股数（100股）的整数倍"));
    notice->move(16, 48);
    notice->ShowFor(5);
    const QImage picture = Save(page.get(), "icon_label");
    EXPECT_TRUE(KestTest::IsShownWithin(notice, page.get(), QRect(16, 40, 304, 70)));
    // The helper measures the icon relative to the label, so the page's picture is first cut down
    // to the label. A point at (16, 48) in the page becomes (0, 0) in the cut picture.
    ExpectIconBeforeText(notice, "label_icon", "label_text", picture.copy(KestTest::RectIn(notice, page.get())));
    EXPECT_TRUE(KestTest::ShowsText(page.get(), QStringLiteral("数量须为每手股数（100股）的整数倍")));
    EXPECT_TRUE(KestTest::ShowsText(page.get(), QStringLiteral("委托数量")));
}

TEST_F(MainFrameWidgetsScreenshots, OrderPromptWrapsItsLongTextUnderTheIcon)
{
    OrderPrompt prompt;
    prompt.SetIcon(CStyleConfig::GetInstance()->IconToastSuccess());
    prompt.SetText(QStringLiteral("委托已提交。当前为非交易时段，订单将在下一个交易日开盘后进入市场撮合。"));
    prompt.ShowFor(5);
    const QImage picture = SaveOver(&prompt, "order_prompt");
    // The icon above the text, which wraps inside the window.
    const QRect icon = KestTest::RectIn(prompt.findChild<QWidget*>(QStringLiteral("label_icon")), &prompt);
    const QRect text = KestTest::RectIn(prompt.findChild<QWidget*>(QStringLiteral("label_text")), &prompt);
    EXPECT_TRUE(KestTest::ChildShownWithin(&prompt, QStringLiteral("label_text"), prompt.rect()));
    // Comparing the icon's bottom with the text's top demands that they do not overlap, which is
    // stricter than comparing two top edges.
    EXPECT_LT(icon.bottom(), text.top());
    EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(icon)));
    EXPECT_TRUE(KestTest::ShowsText(&prompt, QStringLiteral("订单将在下一个交易日开盘后进入市场撮合"), true));
    const auto* label = prompt.findChild<QLabel*>(QStringLiteral("label_text"));
    // With a font height of 16 the label must be taller than 24. One line with a little padding
    // stays below that, while two lines need at least 32.
    EXPECT_GT(text.height(), label->fontMetrics().height() + 8) << "more than one line";
}

TEST_F(MainFrameWidgetsScreenshots, EmptyTablePlaceholderShowsIconAndText)
{
    std::unique_ptr<QWidget> page(Page());
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* prompt = new EmptyPrompt;
    prompt->SetText(QStringLiteral("暂无持仓"));
    layout->addWidget(prompt);
    page->resize(400, 300);
    const QImage picture = Save(page.get(), "empty_prompt");
    // Icon over text, in the top part's middle, as the form's spacers put them.
    const QRect icon = KestTest::RectIn(prompt->findChild<QWidget*>(QStringLiteral("icon_label")), page.get());
    const QRect text = KestTest::RectIn(prompt->findChild<QWidget*>(QStringLiteral("text_label")), page.get());
    // The text must lie in the middle half of the width, from 100 to 300 of 400, and in the upper
    // half of the height, above 150 of 300.
    EXPECT_TRUE(KestTest::ChildShownWithin(page.get(), QStringLiteral("text_label"), QRect(100, 0, 200, 150)));
    EXPECT_LT(icon.top(), text.top());
    EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(icon)));
    EXPECT_TRUE(KestTest::ShowsText(page.get(), QStringLiteral("暂无持仓")));
}

TEST_F(MainFrameWidgetsScreenshots, ServiceWarnWindowShowsTitleMessageAndButton)
{
    ServiceWarn warn;
    // The children are found by exact object name and findChild gives null for an unknown one, so
    // the names must match the window's, including the spelling "warninglable".
    warn.findChild<QLabel*>(QStringLiteral("titlelabel"))->setText(QStringLiteral("服务提醒"));
    warn.findChild<QLabel*>(QStringLiteral("warninglable"))->setText(QStringLiteral("在线客服服务时间：交易日 9:00-18:00"));
    warn.findChild<QPushButton*>(QStringLiteral("OkBtn"))->setText(QStringLiteral("我知道了"));
    Save(&warn, "service_warn");
    // The test never sets a size, so this checks the one the window gives itself. The areas below
    // are measured against these 360 x 230 pixels.
    EXPECT_EQ(warn.size(), QSize(360, 230));
    EXPECT_TRUE(KestTest::ChildShownWithin(&warn, QStringLiteral("titlelabel"), QRect(0, 0, 360, 40)));
    // The close button must be within the last 60 px of the title strip, from 300 to 360.
    EXPECT_TRUE(KestTest::ChildShownWithin(&warn, QStringLiteral("closebtn"), QRect(300, 0, 60, 40)));
    EXPECT_TRUE(KestTest::ChildShownWithin(&warn, QStringLiteral("warninglable"), QRect(0, 30, 360, 150)));
    EXPECT_TRUE(KestTest::ChildShownWithin(&warn, QStringLiteral("OkBtn"), QRect(100, 180, 160, 50)));
    for (const char* text : {"服务提醒", "在线客服服务时间：交易日 9:00-18:00", "我知道了"})
        EXPECT_TRUE(KestTest::ShowsText(&warn, QString::fromUtf8(text))) << text;
}

// Returns a layout without a parent. The labels get their parent widget when the layout is
// installed, so the caller must hand it over, here to SetMiddleLayout; a layout can serve one box,
// so each box needs a new one.
QLayout* OrderDetails()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    const char* rows[][2] = {{"股票", "腾讯控股 00700"}, {"方向", "买入"}, {"价格", "388.20 HKD"},
                             {"数量", "100 股"},         {"金额", "38,820.00 HKD"}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        auto* name = new QLabel(QString::fromUtf8(caption));
        name->setStyleSheet(QStringLiteral("color: #6E7785; font-size: 13px;"));
        auto* text = new QLabel(QString::fromUtf8(value));
        text->setStyleSheet(QStringLiteral("color: #F7FBFF; font-size: 13px;"));
        grid->addWidget(name, row, 0);
        // The row number advances only after the value is placed, which keeps a caption and its
        // value in the same row.
        grid->addWidget(text, row++, 1);
    }
    return grid;
}

// Builds the same content with and without the bottom row. The buttons are handed over in both
// cases, so the second one shows that the box keeps its bottom area hidden even when a layout was
// set for it.
TEST_F(MainFrameWidgetsScreenshots, BombBoxShowsTitleDetailsAndItsButtonRowWhenItHasOne)
{
    for (const bool bottom : {true, false}) {
        BaseBombBox box(nullptr, bottom);
        box.SetTitle(bottom ? QStringLiteral("委托确认") : QStringLiteral("订单详情"));
        box.SetMiddleLayout(OrderDetails());
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(16, 10, 16, 10);
        buttons->addStretch();
        QPushButton* ok = CButtonFactory::GetInstance()->CreateButton(2, 72, 28);
        ok->setText(QStringLiteral("确认下单"));
        QPushButton* cancel = CButtonFactory::GetInstance()->CreateButton(3, 72, 28);
        cancel->setText(QStringLiteral("取消"));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        box.SetBottomLayout(buttons);
        box.setMinimumWidth(300);
        Save(&box, bottom ? "bomb_box" : "bomb_box_no_bottom");
        // Read after the picture is taken, when showing the box has settled its width; the test
        // sets just a minimum of 300.
        const int w = box.width();
        EXPECT_TRUE(KestTest::ChildShownWithin(&box, QStringLiteral("topText"), QRect(0, 0, w, 40)));
        // Measured from the right edge: in a box 300 px wide the close button must lie between 260
        // and 300.
        EXPECT_TRUE(KestTest::ChildShownWithin(&box, QStringLiteral("topClose"), QRect(w - 40, 0, 40, 40)));
        EXPECT_TRUE(KestTest::ShowsText(&box, box.findChild<QLabel*>(QStringLiteral("topText"))->text()));
        EXPECT_TRUE(KestTest::ShowsText(&box, QStringLiteral("38,820.00 HKD")));
        const QRect middle = KestTest::RectIn(box.findChild<QWidget*>(QStringLiteral("middWnd")), &box);
        // isVisible is true only when the parents are visible too, so this check has to follow
        // Save, which shows the box.
        EXPECT_EQ(box.findChild<QWidget*>(QStringLiteral("bottomWnd"))->isVisible(), bottom);
        if (bottom) {
            // The buttons in the row under the details.
            const QRect row = KestTest::RectIn(box.findChild<QWidget*>(QStringLiteral("bottomWnd")), &box);
            // QRect::bottom() is the last row inside the rectangle. An area starting at 40 with a
            // height of 150 ends at 189, and a button row directly below starts at 190.
            EXPECT_GE(row.top(), middle.bottom());
            EXPECT_TRUE(KestTest::IsShownWithin(ok, &box, row));
            EXPECT_TRUE(KestTest::IsShownWithin(cancel, &box, row));
            EXPECT_LT(KestTest::RectIn(ok, &box).left(), KestTest::RectIn(cancel, &box).left());
        }
    }
}

TEST_F(MainFrameWidgetsScreenshots, StepMessageShowsItsFirstPageAndButton)
{
    auto* wizard = new StepMessageBase;
    wizard->SetTitle(QStringLiteral("设置交易密码"));
    QWidget* page = wizard->GetPage(0);
    // Giving the page to the constructor installs the layout on it, so the labels and fields added
    // below become children of the page and findChildren can find them there.
    auto* form = new QGridLayout(page);
    form->setContentsMargins(40, 30, 40, 30);
    form->setVerticalSpacing(14);
    const char* captions[2] = {"交易密码", "确认密码"};
    for (int row = 0; row < 2; ++row) {
        auto* caption = new QLabel(QString::fromUtf8(captions[row]));
        caption->setStyleSheet(QStringLiteral("color: #A6ADB8; font-size: 13px;"));
        auto* field = new QLineEdit;
        field->setEchoMode(QLineEdit::Password);
        field->setPlaceholderText(QStringLiteral("请输入6位数字"));
        // A sheet's colour also paints the placeholder, so the colours go through the palette.
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, QColor(0xF7, 0xFB, 0xFF));
        colours.setColor(QPalette::PlaceholderText, QColor(0x6E, 0x77, 0x85));
        field->setPalette(colours);
        field->setStyleSheet(QStringLiteral("background: #14161D; border: 1px solid #404C59; "
                                            "padding: 5px; font-size: 13px;"));
        // The second field stays empty, because a placeholder is drawn only in an empty field. The
        // picture thus shows both the dots and the placeholder.
        if (row == 0)
            field->setText(QStringLiteral("123456"));
        form->addWidget(caption, row, 0);
        form->addWidget(field, row, 1);
    }
    wizard->GetPage(1);
    wizard->SetBtnText(QStringLiteral("下一步"));
    wizard->SetCurrentPage(0, true);
    wizard->resize(392, 240);
    const QImage picture = Save(wizard, "step_message");
    EXPECT_TRUE(KestTest::ShowsText(wizard, QStringLiteral("设置交易密码")));
    EXPECT_TRUE(KestTest::ShowsText(wizard, QStringLiteral("下一步")));
    EXPECT_TRUE(KestTest::ShowsText(wizard, QStringLiteral("交易密码")));
    EXPECT_TRUE(KestTest::ShowsText(wizard, QStringLiteral("请输入6位数字")));
    // The first page's two fields, the password as dots.
    const QList<QLineEdit*> fields = page->findChildren<QLineEdit*>();
    // Must stop the test on a wrong count, since first() below needs a list that is not empty.
    ASSERT_EQ(fields.size(), 2);
    for (const QLineEdit* field : fields)
        EXPECT_TRUE(KestTest::IsShownWithin(field, wizard, wizard->rect()));
    // findChildren follows the order in which the fields were added, so the first one is the field
    // that holds the text.
    EXPECT_EQ(fields.first()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(KestTest::RectIn(fields.first(), wizard))));
    wizard->close();
}

TEST_F(MainFrameWidgetsScreenshots, StyledButtonsInARowAndTheTextBlockUnderThem)
{
    std::unique_ptr<QWidget> page(Page());
    // Replaces the sheet set by Page(), which would also colour the children. With the id selector
    // the background applies to the page alone and the buttons keep their own.
    page->setStyleSheet(QStringLiteral("QWidget#page { background-color: #1D2228; }"));
    // Has to be the same name as the id in the sheet above, or the background would not apply.
    page->setObjectName(QStringLiteral("page"));
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    CButtonFactory* factory = CButtonFactory::GetInstance();
    // The widths add up to 320 px, and five gaps of 10 make it 370, which fits in the 388 px
    // between the margins. A null colour mode means the property is not set at all.
    const struct
    {
        int type;
        const char* text;
        const char* colorMode;
        int width;
    } buttons[] = {{0, "买入", "red_up", 64},  {1, "卖出", "green_up", 64}, {2, "查询", nullptr, 60},
                   {3, "取消", nullptr, 60},   {4, "1/2", nullptr, 36},     {4, "全仓", nullptr, 36}};
    for (const auto& spec : buttons) {
        QPushButton* button = factory->CreateButton(spec.type, spec.width, 24);
        button->setText(QString::fromUtf8(spec.text));
        // Set before the button is shown, because Qt does not apply a sheet's property selectors
        // again by itself when a property changes later.
        if (spec.colorMode)
            button->setProperty("colorMode", QLatin1String(spec.colorMode));
        row->addWidget(button);
    }
    row->addStretch();
    // The buttons become children of the page when their row joins its layout, which is what lets
    // findChildren on the page return them below.
    column->addLayout(row);
    auto* text = new CBaseTextEdit;
    column->addWidget(text);
    column->addStretch();
    page->resize(420, 200);
    page->show();
    text->SetTextBlockFormat(QStringLiteral("1. 新增港股暗盘交易\n2. 优化行情刷新速度，降低延迟\n3. 修复已知问题"), 0, 6);
    const QImage picture = Save(page.get(), "buttons_and_text_block");
    // The six buttons in one row from the left, in their texts; the block under them.
    const QList<QPushButton*> shown = page->findChildren<QPushButton*>();
    // The loop below indexes both lists up to 5, so a different count must end the test here.
    ASSERT_EQ(shown.size(), 6);
    // Starts left of any valid position, so the first button passes; after that each button must
    // start further right than the one before.
    int left = -1;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown[i]->text(), QString::fromUtf8(buttons[i].text));
        EXPECT_TRUE(KestTest::IsShownWithin(shown[i], page.get(), QRect(0, 0, 420, 50))) << i;
        EXPECT_GT(KestTest::RectIn(shown[i], page.get()).left(), left) << i;
        left = KestTest::RectIn(shown[i], page.get()).left();
    }
    EXPECT_TRUE(KestTest::IsShownWithin(text, page.get(), QRect(0, 40, 420, 160)));
    EXPECT_TRUE(KestTest::ShowsText(page.get(), QStringLiteral("优化行情刷新速度，降低延迟"), true));
    // The buy button red and the sell button green, as their colour modes say.
    const auto reddish = [&](const QPushButton* button) {
        // Samples 8 px above the centre to miss the text. In a button 24 px high that is 3 px
        // below its top edge, still on the background.
        const QColor centre = picture.pixelColor(KestTest::RectIn(button, page.get()).center() + QPoint(0, -8));
        // Red minus green tells the two hues apart without fixing exact colours: (200, 60, 60)
        // gives 140 and (60, 160, 90) gives -100.
        return centre.red() - centre.green();
    };
    EXPECT_GT(reddish(shown[0]), 80);
    EXPECT_LT(reddish(shown[1]), -50);
}

} // namespace
