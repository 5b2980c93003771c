/*
 * Checks a table cell that derives a number from its text and is sorted by that number. The first
 * tests cover the parsing and the role that holds the result. The sorting test then lets a real
 * table view order forty texts and compares both directions with an external reference script,
 * which gets the texts as JSON on its input and answers with positions. The last test covers
 * comparisons between columns and with plain cells.
 */
#include "QuoteItem.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>

#include <cfloat>

#include <gtest/gtest.h>

namespace {

TEST(QuoteItem, TextStandsForTheNumberOfTheFirstRuleThatApplies)
{
    struct Case
    {
        const char* text;
        double number;
    };
    // The units scale the number: "1.5亿股" is 1.5 times 10^8, "2.5万股" 2.5 times 10^4. Suffixes do
    // not combine beyond that, so "10万%" counts as 0. A lone "--" gets the lowest double and so
    // sorts below every number. "nan", "inf" and the overflowing "1e999" become 0; a real NaN
    // would break the ordering that sorting needs.
    const Case cases[] = {
        {"--", -DBL_MAX},       {"-3.25%", -3.25},   {"+0.50%", 0.5},       {"1.5亿股", 1.5e8},
        {"2.5万股", 2.5e4},     {"9000万", 9e7},     {"1.2亿", 1.2e8},      {"12.5元", 12.5},
        {"300股", 300},         {"15.800", 15.8},    {"-0.35", -0.35},      {"1.2e3", 1200},
        {"", 0},                {"abc", 0},          {"N/A", 0},            {"1,234", 0},
        {"nan", 0},             {"inf", 0},          {"1e999", 0},          {"---", 0},
        {"10万%", 0},           {" 7 ", 7},
    };
    // Compared exactly, without tolerance: scaling must give the very double of the literal.
    for (const Case& c : cases)
        EXPECT_EQ(QuoteItem::TextToNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(QuoteItem, KeepsTheNumberOfItsTextInARole)
{
    QuoteItem item(QStringLiteral("1.5万"));
    EXPECT_EQ(item.data(QuoteItem::NumberRole).toDouble(), 15000);
    item.setText(QStringLiteral("2%"));
    EXPECT_EQ(item.data(QuoteItem::NumberRole).toDouble(), 2);
    // Writing through the edit role instead of setText must refresh the number too.
    item.setData(7, Qt::EditRole);
    EXPECT_EQ(item.data(QuoteItem::NumberRole).toDouble(), 7);
    item.setData(99.0, QuoteItem::NumberRole);
    EXPECT_EQ(item.data(QuoteItem::NumberRole).toDouble(), 7) << "the number follows the text only";
    item.setForeground(Qt::red);
    EXPECT_EQ(item.data(QuoteItem::NumberRole).toDouble(), 7);
}

// Stable orders of the texts' positions from the reference script.
QJsonObject ReferenceOrder(const QStringList& texts)
{
    QProcess script;
    script.start(QStringLiteral(KEST_PYTHON3), {QStringLiteral(KEST_QUOTE_ORDER_SCRIPT)});
    // Each failure returns an empty object, which the caller detects by the missing "ascending"
    // key.
    if (!script.waitForStarted())
        return {};
    script.write(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    // Closing the input tells the script that the text is complete; a script that reads to the end
    // would otherwise wait until the timeout.
    script.closeWriteChannel();
    if (!script.waitForFinished(30000) || script.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(script.readAllStandardOutput()).object();
}

QList<int> Positions(const QJsonArray& array)
{
    QList<int> positions;
    for (const QJsonValue& value : array)
        positions << value.toInt();
    return positions;
}

// A view sorted by its header, as a user sorts a list: column 0 holds each text's position.
QList<int> ViewOrder(QTableView& view, QStandardItemModel& model, Qt::SortOrder order)
{
    // Sorting moves whole rows of the model, so column 0 afterwards lists the original positions
    // in their new order. Rows are not put back between calls, but a stable sort keeps equal
    // numbers in their original order through both runs.
    view.sortByColumn(1, order);
    QList<int> positions;
    for (int row = 0; row < model.rowCount(); ++row)
        positions << model.item(row, 0)->text().toInt();
    return positions;
}

TEST(QuoteItem, ViewSortsTextsAsTheReferenceScriptOrdersThem)
{
    const QStringList texts = {
        "--",     "1.2亿",   "9000万",  "3.25%",  "-1.10%", "+0.5%",  "2万股",   "1.5亿股", "300股",  "12元",
        "abc",    "",        "0",       "15.80",  "-0.35",  "1.2e3",  "nan",     "inf",     "1e999",  "1.5万",
        "8000",   "0.00%",   "--",      "999.99万", "1亿",   "-2.5万", "12000万", "7.5",     "N/A",    "1,234",
        "100股",  "0.01亿股", "-0.001", "5000000", "2.5万股", "-99%",  "1e-3",    "3.3亿",   ".5",     "4.",
    };
    const QJsonObject reference = ReferenceOrder(texts);
    ASSERT_TRUE(reference.contains("ascending")) << "the reference script did not run";

    QStandardItemModel model;
    for (int i = 0; i < texts.size(); ++i)
        model.appendRow({new QStandardItem(QString::number(i)), new QuoteItem(texts[i])});
    QTableView view;
    view.setModel(&model);
    // No sort before the first click.
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorts at once by the indicator's section, so the indicator has to be cleared first.
    view.setSortingEnabled(true);
    view.resize(400, 600);
    view.show();

    EXPECT_EQ(ViewOrder(view, model, Qt::AscendingOrder), Positions(reference.value("ascending").toArray()));
    EXPECT_EQ(ViewOrder(view, model, Qt::DescendingOrder), Positions(reference.value("descending").toArray()));
    const auto rowOf = [&](const QString& text) { return model.findItems(text, Qt::MatchExactly, 1).first()->row(); };
    EXPECT_LT(rowOf("1.2亿"), rowOf("9000万"));
    // Both are 1.2 times 10^8, as 12000 times 10^4 is the same number, so the one that came first
    // in the texts stays first.
    EXPECT_EQ(rowOf("1.2亿") + 1, rowOf("12000万")) << "equal numbers keep their order";
    EXPECT_EQ(model.item(texts.size() - 1, 1)->text(), "--");
}

TEST(QuoteItem, CellsOfDifferentColumnsCompareAsPlainItems)
{
    QStandardItemModel model;
    model.appendRow({new QuoteItem(QStringLiteral("9")), new QuoteItem(QStringLiteral("10"))});
    // The base item compares its sort role, here the texts: "9" > "10".
    EXPECT_FALSE(*model.item(0, 0) < *model.item(0, 1));
    // As texts "10" comes before "9", the reverse of the numeric order, which shows that numbers
    // are not used across columns.
    EXPECT_TRUE(*model.item(0, 1) < *model.item(0, 0));
    model.appendRow({new QuoteItem(QStringLiteral("10")), new QStandardItem(QStringLiteral("9"))});
    EXPECT_TRUE(*model.item(0, 0) < *model.item(1, 0)) << "same column: by number";
    // 10 is not below 9, whereas a comparison of the texts would have said that "10" comes first.
    EXPECT_FALSE(*model.item(0, 1) < *model.item(1, 1)) << "a plain cell's text counts by its number";
}

} // namespace
