/*
 * Tests of the two table models, called directly and without a view. The models hold no rows of
 * their own: a test builds a list of rows of heap cells, points m_pRowData at it and then asks for
 * data, headers and backgrounds. The first fixture leaves that pointer unset until a test needs
 * it, while the second sets it up front and adds a trade background through the shared style
 * holder. Selection is checked twice, by the colours the model answers and by the cells it
 * announces as changed.
 */
#include "CBaseTableModel.h"
#include "CSelectableTableModel.h"
#include "CStyleConfig.h"

#include <QSignalSpy>

#include <memory>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Indices of any row, also of rows the model does not have.
template <class Model>
struct Open : Model
{
    using Model::createIndex;
};

// Three headers, a full row, a short row of one cell and a row of none.
class TableModelTest : public ::testing::Test
{
protected:
    // m_pRowData stays null here, so a test can also look at a model with headers and no rows.
    void SetUp() override
    {
        m_rows.append({new TableCell{QStringLiteral("00700"), 0}, new TableCell{QStringLiteral("388.20"), 1},
                       new TableCell{QStringLiteral("1.2万"), 2}});
        m_rows.append({new TableCell{QStringLiteral("09988"), 2}});
        m_rows.append(TableRow());
        m_model.m_headerList = QStringList{QStringLiteral("代码"), QStringLiteral("价格"), QStringLiteral("成交量")};
    }
    void TearDown() override
    {
        // The list holds plain pointers and frees nothing itself, so the cells are deleted here.
        // The model still points at the list afterwards and must not be asked for data again.
        for (TableRow& row : m_rows)
            qDeleteAll(row);
    }

    // Declared before the model: members go in reverse order, so the list outlives the model that
    // points to it.
    TableRowList m_rows;
    Open<CBaseTableModel> m_model;
};

TEST_F(TableModelTest, WithoutRowDataIsEmptyAndAnswersNothing)
{
    // Rows come from m_pRowData and columns from the header list, hence 0 rows but 3 columns.
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_model.columnCount(), 3);
    // createIndex() gives a valid index for (0, 0) even without rows, so the request gets past the
    // index and has to be refused for the missing row data.
    for (int role : {Qt::DisplayRole, Qt::DisplayPropertyRole, Qt::DecorationRole})
        EXPECT_FALSE(m_model.data(m_model.createIndex(0, 0), role).isValid()) << role;
}

TEST_F(TableModelTest, CellRolesAndTheirLimits)
{
    m_model.m_pRowData = &m_rows;
    // One decoration for three columns, so that columns 1 and 2 show the answer for a column
    // without one.
    m_model.m_decorations.append(new Decoration{Qt::AlignLeft | Qt::AlignVCenter, 4, true});
    ASSERT_EQ(m_model.rowCount(), 3);
    ASSERT_EQ(m_model.columnCount(), 3);

    struct Case
    {
        int row;
        int column;
        int role;
        QVariant expected; // invalid: no data
    };
    // The second value of a cell comes back under DisplayPropertyRole: the cell {"388.20", 1}
    // answers 1. Column 1 of row 1 is a column by the header count, yet that row has a single
    // cell, so the answer is no data.
    const Case cases[] = {
        {0, 0, Qt::DisplayRole, QStringLiteral("00700")},
        {0, 1, Qt::DisplayRole, QStringLiteral("388.20")},
        {0, 1, Qt::DisplayPropertyRole, 1},
        {0, 2, Qt::DisplayPropertyRole, 2},
        {0, 0, Qt::DisplayPropertyRole, 0},
        {0, 1, Qt::ToolTipRole, QVariant()},
        {0, 2, Qt::BackgroundRole, QVariant()},
        // Decorations: the first column has one, the others none.
        {0, 1, Qt::DecorationRole, QVariant()},
        // A short row has no cells beyond its end; nothing is read past it.
        {1, 0, Qt::DisplayRole, QStringLiteral("09988")},
        {1, 1, Qt::DisplayRole, QVariant()},
        {1, 2, Qt::DisplayPropertyRole, QVariant()},
        {2, 0, Qt::DisplayRole, QVariant()},
        // Outside the rows.
        {3, 0, Qt::DisplayRole, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column << " role " << c.role);
        EXPECT_EQ(m_model.data(m_model.createIndex(c.row, c.column), c.role), c.expected);
    }
    // A default index has row -1 and column -1, the lower side of the range.
    EXPECT_FALSE(m_model.data(QModelIndex()).isValid());

    const QVariant decoration = m_model.data(m_model.index(0, 0), Qt::DecorationRole);
    // Checked first because value<Decoration>() gives a default decoration when the conversion
    // fails, which would only show as wrong numbers below.
    ASSERT_TRUE(decoration.canConvert<Decoration>());
    EXPECT_EQ(decoration.value<Decoration>().alignment, int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(decoration.value<Decoration>().offset, 4);
    EXPECT_TRUE(decoration.value<Decoration>().flag);
}

TEST_F(TableModelTest, HeaderTextsAndAlignments)
{
    // No decorations: no alignment, the view keeps its own.
    EXPECT_FALSE(m_model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(m_model.headerData(2, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("成交量"));

    // A default decoration is centred: 132 is AlignHCenter (4) plus AlignVCenter (128). The second
    // one gives 2 + 128 = 130.
    m_model.m_decorations.append(new Decoration);
    m_model.m_decorations.append(new Decoration{Qt::AlignRight | Qt::AlignVCenter, 0, false});
    EXPECT_EQ(m_model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole), 132);
    EXPECT_EQ(m_model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole), int(Qt::AlignRight | Qt::AlignVCenter));
    // Section 2 has a header text but no decoration, as the list ends after two.
    EXPECT_FALSE(m_model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(m_model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // Valid sections are 0 to 2, so these are the nearest ones outside on either side.
    for (int section : {-1, 3})
        EXPECT_FALSE(m_model.headerData(section, Qt::Horizontal, Qt::DisplayRole).isValid()) << section;
}

TEST(Decoration, IsAMetaTypeKnownByNameWithCentredDefaults)
{
    // The lookup by name has to come before qMetaTypeId<Decoration>(), which registers the type
    // itself and would make the name known.
    const int id = QMetaType::type("Decoration");
    ASSERT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(id, qMetaTypeId<Decoration>());
    const Decoration defaults;
    EXPECT_EQ(defaults.alignment, 132);
    EXPECT_EQ(defaults.offset, 0);
    EXPECT_FALSE(defaults.flag);
    // A value that is no decoration reads as the defaults.
    EXPECT_EQ(QVariant(5).value<Decoration>().alignment, 132);
}

// Rows 0..7 of three columns; the trade background comes from the style holder.
class SelectableModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int row = 0; row < 8; ++row)
            m_rows.append({new TableCell{}, new TableCell{}, new TableCell{}});
        m_model.m_headerList = QStringList{QStringLiteral("档位"), QStringLiteral("价格"), QStringLiteral("数量")};
        m_model.m_pRowData = &m_rows;
        // The style holder is one object for the whole process. Setting the colour before each
        // test also undoes the invalid colour that another test leaves there.
        CStyleConfig::GetInstance()->SetTradeBGColor(kTradeBackground);
    }
    void TearDown() override
    {
        for (TableRow& row : m_rows)
            qDeleteAll(row);
    }

    QColor Background(int row, int column) const
    {
        // No data turns into an invalid QColor here. Tests that expect no background therefore ask
        // the variant itself.
        return m_model.data(m_model.index(row, column), Qt::BackgroundRole).value<QColor>();
    }

    // Collects the cells of the dataChanged signals. Each signal has to name one cell, with both
    // corners equal, so a selected row of three columns arrives as three signals. The set drops
    // order and repeats.
    static std::set<std::pair<int, int>> Announced(const QSignalSpy& spy)
    {
        std::set<std::pair<int, int>> cells;
        for (const QList<QVariant>& arguments : spy) {
            const QModelIndex from = arguments.at(0).toModelIndex();
            const QModelIndex to = arguments.at(1).toModelIndex();
            EXPECT_TRUE(from.isValid());
            EXPECT_EQ(from, to);
            cells.insert({from.row(), from.column()});
        }
        return cells;
    }

    const QColor kTradeBackground{0x1D, 0x22, 0x28};
    const QColor kRow{0x26, 0x2D, 0x36};
    const QColor kCell{0x3F, 0x76, 0xCB};
    TableRowList m_rows;
    Open<CSelectableTableModel> m_model;
};

TEST_F(SelectableModelTest, SelectedCellItsRowAndTheOthers)
{
    // Before any selection every row has the trade background.
    EXPECT_EQ(Background(0, 0), kTradeBackground);

    // The spy has to exist before the selection is made, or its signals are missed.
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    m_model.SetSelection(m_model.index(3, 1), kRow, kCell);
    // Nothing is announced for the row before the first selection, which does not exist.
    EXPECT_EQ(Announced(changed), (std::set<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}}));

    EXPECT_EQ(Background(3, 1), kCell);
    EXPECT_EQ(Background(3, 0), kRow);
    EXPECT_EQ(Background(3, 2), kRow);
    for (int row : {0, 2, 4, 7})
        EXPECT_EQ(Background(row, 1), kTradeBackground) << row;
    // Other roles are the base model's.
    EXPECT_EQ(m_model.data(m_model.index(3, 1), Qt::DisplayRole), QString());

    // Cleared so that the second selection is judged by its own signals.
    changed.clear();
    m_model.SetSelection(m_model.index(5, 0), kRow, kCell);
    // Both rows are announced: row 5 to gain its colours and row 3 to lose them. Without the old
    // row a view would keep painting the former selection.
    EXPECT_EQ(Announced(changed),
              (std::set<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {5, 0}, {5, 1}, {5, 2}}));
    EXPECT_EQ(Background(3, 1), kTradeBackground);
    EXPECT_EQ(Background(5, 0), kCell);
    EXPECT_EQ(Background(5, 2), kRow);
}

TEST_F(SelectableModelTest, UnsetColoursAndCellsOutsideGiveNoBackground)
{
    // An invalid colour has to come out as no data rather than as a variant holding an invalid
    // colour.
    CStyleConfig::GetInstance()->SetTradeBGColor(QColor());
    m_model.SetSelection(m_model.index(1, 1), QColor(), kCell);
    EXPECT_FALSE(m_model.data(m_model.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m_model.data(m_model.index(1, 0), Qt::BackgroundRole).isValid());
    // The cell colour does not depend on the row colour, which is unset here.
    EXPECT_EQ(Background(1, 1), kCell);
    // Rows are 0 to 7, so row 8 is the first one past the end.
    EXPECT_FALSE(m_model.data(m_model.createIndex(8, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m_model.data(QModelIndex(), Qt::BackgroundRole).isValid());
}

} // namespace
