/*
 * Checks the text, alignment and change signals of the table models without a view. One table of
 * cases holds a model factory, a raw row and the cells it must show; the loop sets headers, then
 * the row, and reads each column through data() and cellText(), which have to agree. The models
 * differ in what an empty or absent cell becomes, dashes or a blank, and in whether the last
 * column stays blank whatever the row delivers.
 */
#include "TradeModes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// 'L' left (129), 'R' right (130), 'C' centred (132), one letter per column.
QVector<int> Alignments(const char* letters)
{
    // Qt's flags added up: vertical centre is 128, to which left adds 1, right 2 and horizontal
    // centre 4.
    QVector<int> values;
    for (const char* c = letters; *c; ++c)
        values << (*c == 'L' ? 129 : *c == 'R' ? 130 : 132);
    return values;
}

// Numbered titles, h0, h1 and on, so that a column shifted by one is noticed.
QStringList Headers(int count)
{
    QStringList headers;
    for (int i = 0; i < count; ++i)
        headers << QStringLiteral("h%1").arg(i);
    return headers;
}

struct ModelCase
{
    const char* label;
    std::function<CBaseTradeMode*()> make;
    // One letter per column; its length also sets the number of headers, and shown needs as many
    // entries.
    const char* alignment;
    QStringList row;
    QStringList shown;
};

// Gives a factory instead of a model, so each case gets a fresh one; the caller owns what it
// returns.
template <class Model>
std::function<CBaseTradeMode*()> Make()
{
    return [] { return new Model; };
}

const QString D = QStringLiteral("----");

TEST(TradeModes, CellTextsAndAlignmentPerModel)
{
    // An "x" in the last cell must not come out where that column is kept blank; the revoked and
    // the deals models show theirs, dashes included. Rows shorter than the headers are filled up,
    // and TodayEntrustModeST fills with blanks where the others use dashes.
    const std::vector<ModelCase> cases = {
        {"new shares: last column blank", Make<NewSharesMode>(), "CLRRRCCCLC",
         {"02150", "", "3030.25", "10.00", "500", "2024-03-05(剩余3天)", "2024-03-12", "是", "1", "x"},
         {"02150", D, "3030.25", "10.00", "500", "2024-03-05(剩余3天)", "2024-03-12", "是", "1", ""}},
        {"new shares: a short row", Make<NewSharesMode>(), "CLRRRCCCLC", {"02150", "名称"},
         {"02150", "名称", D, D, D, D, D, D, D, ""}},
        {"records", Make<RecordMode>(), "CLRRRCRRCLLC",
         {"02150", "", "1", "2", "3", "", "5", "6", "中签100股", "3", "N", "x"},
         {"02150", D, "1", "2", "3", D, "5", "6", "中签100股", "3", "N", ""}},
        {"revoked: the last column shows", Make<RevokeMode>(), "CLRRRCL", {"a", "", "c", "d", "e", "f", ""},
         {"a", D, "c", "d", "e", "f", D}},
        {"deals", Make<OrderMode>(), "CLLRRCLL", {"HKEX", "00700", "腾讯", "350.2", "", "买入", "已成交", ""},
         {"HKEX", "00700", "腾讯", "350.2", D, "买入", "已成交", D}},
        {"deals: empty row", Make<OrderMode>(), "CLLRRCLL", {}, {D, D, D, D, D, D, D, D}},
        {"ST deals", Make<OrderModeST>(), "CCLLRRCLL",
         {"HKEX", "CfdOnStock", "00700", "腾讯", "1", "2", "买入", "", "10:00:00"},
         {"HKEX", "CfdOnStock", "00700", "腾讯", "1", "2", "买入", D, "10:00:00"}},
        {"today's orders", Make<TodayEntrustMode>(), "CLLRRCLCLC",
         {"HKEX", "00700", "", "350.200", "1,000", "买入", "已报", "10:01:02", "1", "x"},
         {"HKEX", "00700", D, "350.200", "1,000", "买入", "已报", "10:01:02", "1", ""}},
        {"today's orders: a short row", Make<TodayEntrustMode>(), "CLLRRCLCLC", {"US", "AAPL", "苹果"},
         {"US", "AAPL", "苹果", D, D, D, D, D, D, ""}},
        {"ST today's orders: empty is blank", Make<TodayEntrustModeST>(), "CCLLRRCLCCLC",
         {"HKEX,0", "", "00700", "腾讯", "限价盘", "420.5,", "2", "买入", "已报", "", "1", "x"},
         {"HKEX,0", "", "00700", "腾讯", "限价盘", "420.5,", "2", "买入", "已报", "", "1", ""}},
        {"ST today's orders: cells without ','", Make<TodayEntrustModeST>(), "CCLLRRCLCCLC", {"HKEX", "", "00700"},
         {"HKEX", "", "00700", "", "", "", "", "", "", "", "", ""}},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<CBaseTradeMode> model(c.make());
        const QVector<int> alignment = Alignments(c.alignment);
        const QStringList headers = Headers(alignment.size());
        model->SetHeaders(headers);
        model->SetRowData({c.row});
        ASSERT_EQ(model->columnCount(), headers.size());
        ASSERT_EQ(model->rowCount(), 1);
        for (int column = 0; column < headers.size(); ++column) {
            SCOPED_TRACE(column);
            const QModelIndex index = model->index(0, column);
            EXPECT_EQ(model->data(index).toString(), c.shown.at(column));
            EXPECT_EQ(model->cellText(0, column).toString(), c.shown.at(column));
            EXPECT_EQ(model->data(index, Qt::TextAlignmentRole).toInt(), alignment.at(column));
            EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), headers.at(column));
            EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), alignment.at(column));
            EXPECT_FALSE(model->headerData(column, Qt::Vertical).isValid());
            // Alignment ignores the orientation, while the text above exists for the horizontal
            // header alone.
            EXPECT_EQ(model->headerData(column, Qt::Vertical, Qt::TextAlignmentRole).toInt(), alignment.at(column));
            EXPECT_FALSE(model->data(index, Qt::ForegroundRole).isValid());
            EXPECT_FALSE(model->flags(index) & Qt::ItemIsEditable);
        }
        // cellText answers a row or column past the end with an invalid value instead of an empty
        // string.
        EXPECT_FALSE(model->cellText(1, 0).isValid()) << "no row past the end";
        EXPECT_FALSE(model->cellText(0, headers.size()).isValid()) << "no column past the end";
    }
}

// SetHeaders sends no signal, so an attached view learns of new columns through the reset of the
// SetRowData call that follows: headers go first. Two rows still make one reset, and so does
// clearing them.
TEST(TradeModes, RowsChangeInOneResetAndHeadersSilently)
{
    OrderMode model;
    int resets = 0;
    int others = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::headerDataChanged, [&] { ++others; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++others; });
    model.SetHeaders(Headers(8));
    model.SetRowData({{"US"}, {"HKEX"}});
    EXPECT_EQ(resets, 1);
    model.SetRowData({});
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(others, 0);
}

} // namespace
