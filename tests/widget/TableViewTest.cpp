/*
 * Tests of the table view and its two cell delegates, run on real widgets. The view tests add rows
 * to a table, call UpdateUI() so that the model is reset and the rows are read again, and then
 * check sizes, capacity, the life of the model and which input events travel on to the parent
 * page. The delegate tests show a one-cell table, grab its viewport as an image and look for known
 * colours in it. They depend on process-wide state, namely the application style sheet, the colour
 * mode and the icon paths in the style holder, so these are set before a cell is painted.
 */
#include "CBaseTableView.h"
#include "CCommonDelegate.h"
#include "CStyleConfig.h"
#include "CVolumeDelegate.h"
#include "FrameTestSupport.h"
#include "MainFrameWidgetsSupport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

using WidgetTest::ColumnsNear;
using WidgetTest::CountNear;
using WidgetTest::TestTable;

// Three columns, enough for the view tests; rows may have fewer cells than this.
const QStringList kHeaders{QStringLiteral("时间"), QStringLiteral("价格"), QStringLiteral("成交量")};

TEST(BaseTableView, FixedNonScrollingReadOnlyTable)
{
    TestTable table(kHeaders);
    // Stretched sections share the width of the view, which is why no horizontal scroll bar is
    // needed.
    EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_FALSE(table.horizontalHeader()->isHidden());
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(table.verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(table.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(table.showGrid());
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    // With tracking on, moves arrive without a pressed button, which the page test further down
    // needs.
    EXPECT_TRUE(table.hasMouseTracking());

    // Rows are 20 px whatever the font asks for, and follow a new row height.
    for (int i = 0; i < 3; ++i)
        table.AddRow({{QStringLiteral("09:30:0%1").arg(i), 0}});
    // rowHeight() is 0 for a row the view does not know, so the rows have to reach it first.
    table.UpdateUI();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table.rowHeight(row), 20) << row;
    // The new height applies to rows already shown, with no further UpdateUI() call.
    table.SetRowHeight(24);
    EXPECT_EQ(table.rowHeight(2), 24);
}

TEST(BaseTableView, FullExactlyAtTheCapacity)
{
    struct Case
    {
        int capacity;
        int rows;
        bool full;
    };
    // Full means the row count equals the capacity, not that it reaches or passes it: 11 rows at a
    // capacity of 10 are not full. With capacity 0 an empty table is full.
    for (const Case& c : {Case{0, 0, true}, Case{10, 10, true}, Case{10, 9, false}, Case{10, 11, false}}) {
        TestTable table(kHeaders, c.capacity);
        for (int i = 0; i < c.rows; ++i)
            table.AddRow({{QStringLiteral("--"), 0}});
        EXPECT_EQ(table.IsFull(), c.full) << c.capacity << " / " << c.rows;
    }
}

TEST(BaseTableView, HeightByRowsCountsTheShownHeader)
{
    TestTable table(kHeaders);
    table.ShowHorizontalHeader(true);
    // A fixed header height keeps the sum below independent of the font.
    table.horizontalHeader()->setFixedHeight(30);
    table.SetFixedHeightByRows(5);
    // 5 rows of 20 px plus the header of 30 px.
    EXPECT_EQ(table.height(), 130);
    // Equal limits mean that a layout can neither stretch nor shrink the table.
    EXPECT_EQ(table.minimumHeight(), table.maximumHeight());

    table.ShowHorizontalHeader(false);
    EXPECT_TRUE(table.horizontalHeader()->isHidden());
    // Hiding the header also drops the fixed 30 px: its height is back at the size hint.
    EXPECT_EQ(table.horizontalHeader()->height(), table.horizontalHeader()->sizeHint().height());
    table.SetFixedHeightByRows(5);
    // 5 rows of 20 px, as a hidden header adds nothing.
    EXPECT_EQ(table.height(), 100);

    // No count: the rows there are.
    for (int i = 0; i < 3; ++i)
        table.AddRow({{QStringLiteral("--"), 0}});
    table.UpdateUI();
    table.SetFixedHeightByRows(0);
    // 3 rows of 20 px; a count of 0 stands for the current number of rows.
    EXPECT_EQ(table.height(), 60);
}

TEST(BaseTableView, UpdateUiMakesTheViewReadTheRowsAgain)
{
    TestTable table(kHeaders);
    table.AddRow({{QStringLiteral("09:30:00"), 0}, {QStringLiteral("388.20"), 1}});
    table.UpdateUI();
    // Made after the first UpdateUI(), so that only the second one is counted.
    QSignalSpy reset(table.Model(), &QAbstractItemModel::modelReset);

    // The text changes directly in the row list, of which the model hears nothing. The reset is
    // what makes the view ask for it again.
    table.Rows()[0][1]->text = QStringLiteral("388.40");
    table.AddRow({{QStringLiteral("09:30:01"), 0}});
    table.UpdateUI();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(table.model()->rowCount(), 2);
    EXPECT_EQ(table.model()->index(0, 1).data().toString(), QStringLiteral("388.40"));

    // A bare view that is given no model, so UpdateUI() has to cope with a missing one.
    struct Modelless : CBaseTableView
    {
        void SetType(int) override {}
    } modelless;
    modelless.UpdateUI(); // nothing to reset
}

TEST(BaseTableView, TheModelGoesLaterAndNeverReadsTheRowsOfAGoneView)
{
    auto table = std::make_unique<TestTable>(kHeaders);
    table->AddRow({{QStringLiteral("09:30:00"), 0}});
    table->UpdateUI();
    // QPointer turns null once the object is deleted, so it can tell a model that still lives from
    // one that is gone.
    QPointer<CBaseTableModel> model = table->Model();
    // The rows go with the view while the model lives on for a moment. It must have let go of them
    // by then, hence 0 rows and no data below.
    table.reset();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    // Delivers the pending deferred deletions at once, without returning to an event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(model);
}

// A page that scrolls, holding the table between two tall panels, and noting what reaches it.
class Page : public QWidget
{
public:
    Page()
    {
        // Without tracking the page would get moves only while a button is pressed.
        setMouseTracking(true);
        auto* layout = new QVBoxLayout(this);
        auto* above = new QWidget;
        // The two panels of 400 px make the page taller than the 300 px scroll area, so the page
        // has room to scroll.
        above->setFixedHeight(400);
        table = new TestTable(kHeaders, 0, this);
        // 30 rows in a table as high as 5 give the table's own scroll bar somewhere to go. Its
        // standing still below is therefore a real result.
        for (int i = 0; i < 30; ++i)
            table->AddRow({{QString::number(i), 0}});
        table->UpdateUI();
        table->SetFixedHeightByRows(5);
        auto* below = new QWidget;
        below->setFixedHeight(400);
        layout->addWidget(above);
        layout->addWidget(table);
        layout->addWidget(below);
    }

    TestTable* table;
    // These count events that were sent to the table, were not consumed there and so reached its
    // parent.
    int keys = 0;
    int moves = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

TEST(BaseTableView, WheelKeysAndMovesGoOnToThePage)
{
    QScrollArea area;
    auto* page = new Page;
    // The scroll area takes ownership of the page and deletes it.
    area.setWidget(page);
    area.resize(300, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.ensureWidgetVisible(page->table, 0, 0);
    // Read after ensureWidgetVisible(), which itself moves the page.
    const int pageBefore = area.verticalScrollBar()->value();
    const int tableBefore = page->table->verticalScrollBar()->value();

    QWidget* rows = page->table->viewport();
    const QPoint inside = rows->rect().center();
    // As the window system delivers it: only such a wheel turn goes on to the parents.
    QWheelEvent wheel(inside, rows->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The flag is set by hand, as an event built in code does not carry it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Called directly because sendEvent() would clear the spontaneous flag again.
    qApp->notify(rows, &wheel);
    // An angle of -120 is one notch down, so the value of the page's scroll bar grows.
    EXPECT_GT(area.verticalScrollBar()->value(), pageBefore);
    EXPECT_EQ(page->table->verticalScrollBar()->value(), tableBefore);

    // The key goes to the table, and the page must see exactly one press. Down would otherwise be
    // a key that a table uses itself.
    QTest::keyClick(page->table, Qt::Key_Down);
    EXPECT_EQ(page->keys, 1);
    EXPECT_EQ(page->table->verticalScrollBar()->value(), tableBefore);

    WidgetTest::MoveCursor(&area, rows->mapToGlobal(inside));
    // A second point 5 px away, so that the cursor really changes its place over the rows.
    WidgetTest::MoveCursor(&area, rows->mapToGlobal(inside + QPoint(5, 5)));
    EXPECT_GT(page->moves, 0);
}

// Cells painted by the delegates, read back from the view's pixels. The template buttons
// are flat (the tables' "systemMode" rule) on a black view, so only text and icons show.
class DelegatePaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This style sheet is for the whole application and stays until TearDown() clears it.
        qApp->setStyleSheet(QStringLiteral(
            "QTableView { background: black; border: none; }"
            "QPushButton[systemMode=\"WIN\"] { border: none; background: transparent; font-size: 16px; font-weight: bold; }"
            "QPushButton#marked { background: #123456; }"));
        ASSERT_TRUE(m_dir.isValid());
        // Icons of one colour each, 6 x 10 px.
        CStyleConfig* style = CStyleConfig::GetInstance();
        style->SetIconVolNormal(Icon("normal", kNormal));
        style->SetRedupIconVolUp(Icon("redUpUp", kRedUpUp));
        style->SetRedupIconVolDown(Icon("redUpDown", kRedUpDown));
        style->SetGreenupIconVolUp(Icon("greenUpUp", kGreenUpUp));
        style->SetGreenupIconVolDown(Icon("greenUpDown", kGreenUpDown));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    QString Icon(const char* name, const QColor& color)
    {
        // 6 x 10 px filled with one colour, so a fully drawn icon gives 60 pixels of it.
        QImage image(6, 10, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = m_dir.filePath(QLatin1String(name) + QStringLiteral(".png"));
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // One row, one column of 200 x 30 px, painted by the delegate.
    // Flat: the delegate gets the tables' "systemMode" property first.
    QImage PaintCell(std::shared_ptr<CCommonDelegate> delegate, const QString& text, int colorRole,
                     const Decoration* decoration = nullptr, bool flat = true)
    {
        // The only column is stretched, so it takes the full 200 px of the view.
        TestTable table(QStringList{QStringLiteral("成交量")});
        table.ShowHorizontalHeader(false);
        table.SetRowHeight(30);
        table.AddRow({{text, colorRole}});
        if (decoration)
            table.SetDecoration(0, *decoration);
        // Set before the view paints, because the flat rule matches only buttons that carry this
        // property.
        if (flat)
            delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        table.SetColumnDelegate(0, delegate);
        table.UpdateUI();
        table.resize(200, 30);
        table.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&table));
        // The cell has to fill the viewport exactly. Only then are image coordinates also cell
        // coordinates, on which the column checks of the tests rest.
        EXPECT_EQ(table.visualRect(table.model()->index(0, 0)), QRect(0, 0, 200, 30));
        // The viewport is grabbed and not the table, so a frame or header cannot shift the image.
        return table.viewport()->grab().toImage();
    }

    // The icon colours differ from each other and from the text colours below, so a colour found
    // in the image tells which part was drawn.
    const QColor kNormal{0, 0, 255};
    const QColor kRedUpUp{255, 0, 255};
    const QColor kRedUpDown{0, 255, 255};
    const QColor kGreenUpUp{255, 255, 0};
    const QColor kGreenUpDown{128, 128, 0};
    const QColor kRed{0xFC, 0x44, 0x30};
    const QColor kGreen{0x73, 0xDF, 0x74};
    const QColor kWhite{0xFF, 0xFF, 0xFF};
    const QRect kCell{0, 0, 200, 30};
    QTemporaryDir m_dir;
    WidgetTest::ColourMode m_mode;
};

TEST_F(DelegatePaintTest, CommonCellTextTakesTheColourOfItsRoleInTheColourMode)
{
    struct Case
    {
        const char* mode;
        int role;
        QColor text;
        QColor notText;
    };
    // Role 1 is red and role 2 green in "red_up", and the two swap in "green_up". Role 0 and the
    // unknown role 7 are white.
    const Case cases[] = {
        {"red_up", 1, kRed, kGreen},   {"red_up", 2, kGreen, kRed},   {"red_up", 0, kWhite, kRed},
        {"green_up", 1, kGreen, kRed}, {"green_up", 2, kRed, kGreen}, {"red_up", 7, kWhite, kGreen},
    };
    // One delegate serves all cases while the mode changes between them, so a colour kept from an
    // earlier paint would be noticed.
    auto delegate = std::make_shared<CCommonDelegate>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " role " << c.role);
        WidgetTest::ColourMode::Set(QLatin1String(c.mode));
        const QImage cell = PaintCell(delegate, QStringLiteral("388.20"), c.role);
        // Glyph edges are blended with the background, so a few pixels near the text colour are
        // enough.
        EXPECT_GT(CountNear(cell, kCell, c.text, 16), 5);
        EXPECT_EQ(CountNear(cell, kCell, c.notText, 40), 0);
        // Centred in the cell.
        const auto [first, last] = ColumnsNear(cell, kCell, c.text, 16);
        // The middle of 200 px is 100; the 3 px allow for the uneven space around the glyphs.
        EXPECT_NEAR((first + last) / 2, 100, 3);
    }
}

TEST_F(DelegatePaintTest, TemplateButtonFollowsItsNameAndProperties)
{
    // Until the tables' property is set the flat rule does not match: the button draws
    // its own frame. Once set, the rules are matched anew.
    auto delegate = std::make_shared<CCommonDelegate>();
    // 200 x 30 = 6000 pixels. The text is empty in this test, so a flat button leaves every one of
    // them black.
    const int cellPixels = kCell.width() * kCell.height();
    EXPECT_LT(CountNear(PaintCell(delegate, QString(), 0, nullptr, false), kCell, Qt::black), cellPixels);
    EXPECT_EQ(CountNear(PaintCell(delegate, QString(), 0), kCell, Qt::black), cellPixels);

    const QColor marked(0x12, 0x34, 0x56);
    // The name selects the #marked rule, whose background wins over the transparent one because an
    // id is more specific than a property. The border stays off through the "systemMode" rule.
    delegate->SetObjectName(QStringLiteral("marked"));
    EXPECT_EQ(CountNear(PaintCell(delegate, QString(), 0), kCell, marked), cellPixels);
}

TEST_F(DelegatePaintTest, VolumeArrowByDirectionModeAndDecoration)
{
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    struct Case
    {
        const char* name;
        const char* mode;
        QString text;
        int direction;
        Decoration decoration;
        QColor icon;        // invalid: no arrow
        int iconLeft;       // first column of the arrow
        QColor textColor;
    };
    // At the left the arrow starts at the offset, so offset 4 covers columns 4 to 9. At the right
    // it ends the offset away from the edge: 200 - 10 - 6 = 184, columns 184 to 189. The last case
    // shows that arrow and text pick their mode separately: "dark" takes the arrow of "green_up"
    // but the text colour of "red_up".
    const Case cases[] = {
        {"rising, red up, left", "red_up", "1200", 1, {left, 4, true}, kRedUpUp, 4, kRed},
        {"falling, red up, left", "red_up", "1200", 2, {left, 4, true}, kRedUpDown, 4, kGreen},
        {"rising, green up", "green_up", "1200", 1, {left, 4, true}, kGreenUpUp, 4, kGreen},
        {"falling, green up", "green_up", "1200", 2, {left, 4, true}, kGreenUpDown, 4, kRed},
        {"no direction", "red_up", "1200", 0, {left, 4, true}, kNormal, 4, kWhite},
        {"right aligned", "red_up", "1200", 1, {right, 10, true}, kRedUpUp, 200 - 10 - 6, kRed},
        {"unknown direction", "red_up", "1200", 3, {left, 4, true}, QColor(), 0, kWhite},
        {"no icon asked", "red_up", "1200", 1, {left, 4, false}, QColor(), 0, kRed},
        {"no volume", "red_up", "--", 1, {left, 4, true}, QColor(), 0, kRed},
        {"a mode of another name", "dark", "1200", 1, {left, 4, true}, kGreenUpUp, 4, kRed},
    };
    auto delegate = std::make_shared<CVolumeDelegate>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetTest::ColourMode::Set(QLatin1String(c.mode));
        const QImage cell = PaintCell(delegate, c.text, c.direction, &c.decoration);
        for (const QColor& icon : {kNormal, kRedUpUp, kRedUpDown, kGreenUpUp, kGreenUpDown}) {
            // An invalid expected colour equals none of the five, so a case without an arrow
            // checks that all of them are absent.
            if (icon != c.icon) {
                EXPECT_EQ(CountNear(cell, kCell, icon), 0) << icon.name().toStdString();
            }
        }
        const auto [textFirst, textLast] = ColumnsNear(cell, kCell, c.textColor, 16);
        // Stops here if no text was found, because the comparisons below need a real column.
        ASSERT_GE(textFirst, 0);
        if (!c.icon.isValid())
            continue;
        EXPECT_EQ(ColumnsNear(cell, kCell, c.icon), std::make_pair(c.iconLeft, c.iconLeft + 5));
        // All 6 x 10 pixels are there, so the icon is neither scaled nor cut off nor covered by
        // text.
        EXPECT_EQ(CountNear(cell, kCell, c.icon), 60);
        // The text stands beside the arrow, on the side away from the edge.
        if (c.decoration.alignment & Qt::AlignLeft)
            EXPECT_GE(textFirst, c.iconLeft + 6);
        else
            EXPECT_LT(textLast, c.iconLeft);
    }
}

TEST_F(DelegatePaintTest, CentredVolumeUsesTheWholeCellWithTheArrowJustLeftOfIt)
{
    const Decoration centred{Qt::AlignCenter, 0, true};
    const QImage cell = PaintCell(std::make_shared<CVolumeDelegate>(), QStringLiteral("35.6万"), 1, &centred);
    const auto [textFirst, textLast] = ColumnsNear(cell, kCell, kRed, 16);
    // The arrow takes no room from the text, which stays centred on 100 as in a cell without one.
    EXPECT_NEAR((textFirst + textLast) / 2, 100, 3);
    const auto [iconFirst, iconLast] = ColumnsNear(cell, kCell, kRedUpUp);
    EXPECT_EQ(iconLast - iconFirst, 5);
    EXPECT_LT(iconLast, textFirst);
    // The arrow is placed by the text and not by the cell edge, so the distance between them stays
    // small.
    EXPECT_LE(textFirst - iconLast, 6);
}

TEST_F(DelegatePaintTest, VolumeWithoutSkinValuesShowsTextOnly)
{
    // Replaces the sheet from SetUp(). The button itself is black here, so the red text still
    // stands out.
    qApp->setStyleSheet(QStringLiteral("QTableView { border: none; }"
                                       "QPushButton[systemMode=\"WIN\"] { border: none; background: black; }"));
    // The premise of the test: with an icon path still set, an arrow would be drawn and the check
    // of the text position would mean nothing.
    ASSERT_TRUE(CStyleConfig::GetInstance()->RedupIconVolUp().isEmpty());
    const Decoration left{Qt::AlignLeft | Qt::AlignVCenter, 4, true};
    const QImage cell = PaintCell(std::make_shared<CVolumeDelegate>(), QStringLiteral("1200"), 1, &left);
    const auto [textFirst, textLast] = ColumnsNear(cell, kCell, kRed, 16);
    ASSERT_GE(textFirst, 0);
    // Offset 4 plus the icon width of 6 is 10, where text beside an arrow would start at the
    // earliest.
    EXPECT_LT(textFirst, 4 + 6); // no room kept for an arrow
    EXPECT_GT(textLast, textFirst);
}

} // namespace
