/*
 * Checks the trade explanation popup for the account kinds: its rows and separators, its modal
 * result, its scrolling and how its texts fit. Each test logs in first, because the popup is built
 * for the current account, and then lets RunExplain open it. The checks on widgets sit in the
 * callback, since the popup is local to RunExplain and gone once that returns. ReadExplainRows
 * turns the grid into a list of rows, so the tests count explanations and not grid rows.
 */
#include "TradeExplainSupport.h"

#include "CScrollArea.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using WidgetTest::ExplainRow;
using WidgetTest::LogInAs;
using WidgetTest::ReadExplainRows;
using WidgetTest::RunExplain;

// Labels hold HTML, so the text goes through a document to compare what the user reads and not the
// markup.
QString Plain(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    // Line breaks read as "\n", whichever form the document gives them.
    return document.toPlainText().replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
}

// The style sheet applies to the whole application and affects fonts and sizes, so it is set
// before each test and cleared after it.
class TradeExplainWnd : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// One case of the table. The numbers in ruledRows and emptyValues count explanations from 0; they
// are not grid rows, which shift by one after each separator.
struct Expected
{
    const char* entryPoint; // "quote", "asset" or "asset:<selector>"
    EmBroker kind;
    const char* title;
    QStringList captions;   // plain captions, top to bottom
    QList<int> ruledRows;   // rows followed by a horizontal line
    QList<int> emptyValues; // rows without an explanation
};

// Every entry point for every account kind: the rows, their order, the separators.
TEST_F(TradeExplainWnd, RowsPerEntryPointAndAccountKind)
{
    const QString lineBreak(QLatin1Char('\n'));
    // The spaces that pad the short captions, ordinary or full-width, are part of the compared
    // text.
    const QStringList standardAssets = {"证券市值：",   "购 买 力：", "可用现金：", "冻结资金：",
                                        "股票抵押额：", "欠　　款：", "平仓风险："};
    const QStringList stFigures = {"净资产：",   "股票市值：",   "持仓盈亏：",       "衍生品合约盈亏：",
                                   "可用现金：", "可用保证金：", "已用维持保证金：", "可用维持保证金："};
    // For the Saxo kind "asset" shows the rows of "asset:0" followed by those of "asset:1", 3 + 8
    // = 11, with the separator after the third. A selector without rows, such as 7, still opens
    // the popup with its title, as "quote" does for the first two kinds.
    const Expected cases[] = {
        {"quote", EmBroker_KestInternational, "报价类型相关解释", {}, {}, {}},
        {"quote", EmBroker_KestHongKong, "报价类型相关解释", {}, {}, {}},
        {"quote", EmBroker_KestInteractive, "报价类型相关解释", {"限价盘：", "市价盘：", "竞价限价盘："}, {}, {}},
        {"quote",
         EmBroker_KestSaxo,
         "报价类型相关解释",
         {"限价盘：", "市价盘：", "订单金额/" + lineBreak + "订单金额(预估)：", "可用现金：", "可用保证金：",
          "保证金变化(预估)：", "持仓数量："},
         {1},
         {}},
        {"asset", EmBroker_KestInternational, "资产相关解释", standardAssets, {}, {}},
        {"asset", EmBroker_KestHongKong, "资产相关解释", standardAssets, {}, {}},
        {"asset",
         EmBroker_KestInteractive,
         "资产相关解释",
         {"净资产：", "证券市值(多头)：", "证券市值(空头)：", "现　　金：", "购 买 力：", "持仓盈亏："},
         {},
         {}},
        {"asset",
         EmBroker_KestSaxo,
         "资产相关解释",
         QStringList{"平仓风险：", "风控值：", "强制平仓："} + stFigures,
         {2},
         {}},
        {"asset:0", EmBroker_KestSaxo, "资产相关解释", {"平仓风险：", "风控值：", "强制平仓："}, {2}, {}},
        {"asset:1", EmBroker_KestSaxo, "资产相关解释", stFigures, {}, {}},
        // The IB account explains none of the risk fields: captions beside empty texts.
        {"asset:0", EmBroker_KestInteractive, "资产相关解释", {"平仓风险：", "风控值：", "强制平仓："}, {}, {0, 1, 2}},
        {"asset:0", EmBroker_KestInternational, "资产相关解释", {"平仓风险：", "风控值：", "强制平仓："}, {}, {1, 2}},
        {"asset:7", EmBroker_KestSaxo, "资产相关解释", {}, {}, {}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(std::string(c.entryPoint) + " kind " + std::to_string(c.kind));
        LogInAs(c.kind);
        RunExplain(QLatin1String(c.entryPoint), [&](CTradeExplainWnd* popup) {
            EXPECT_EQ(popup->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_TRUE(popup->isModal());
            EXPECT_EQ(popup->size(), QSize(560, 424));
            const QList<ExplainRow> rows = ReadExplainRows(popup);
            // The loop indexes the captions by row, so a wrong count has to end the callback here.
            ASSERT_EQ(rows.size(), c.captions.size());
            int gridRow = 0;
            for (int i = 0; i < rows.size(); ++i) {
                const ExplainRow& row = rows[i];
                EXPECT_EQ(row.gridRow, gridRow) << i;
                // The value label is dereferenced below, and ReadExplainRows leaves it null when
                // the second column holds no label.
                ASSERT_NE(row.value, nullptr) << i;
                EXPECT_EQ(row.caption->objectName(), "name");
                EXPECT_EQ(row.value->objectName(), "value");
                EXPECT_TRUE(row.value->wordWrap());
                EXPECT_EQ(row.caption->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
                EXPECT_EQ(row.value->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
                EXPECT_EQ(Plain(row.caption), c.captions[i]) << i;
                EXPECT_TRUE(row.caption->text().startsWith("<p style='line-height:22px;margin:0px;"));
                EXPECT_EQ(row.value->text().isEmpty(), c.emptyValues.contains(i)) << i;
                EXPECT_FALSE(row.value->text().contains("<hr")) << i;
                const bool ruled = c.ruledRows.contains(i);
                EXPECT_EQ(row.ruleBelow != nullptr, ruled) << i;
                if (row.ruleBelow) {
                    EXPECT_EQ(row.ruleBelow->objectName(), "horLine");
                    EXPECT_EQ(row.ruleBelow->frameShape(), QFrame::HLine);
                    EXPECT_TRUE(row.ruleBelow->isVisible());
                    // Over both columns, between this row and the next.
                    EXPECT_LE(row.ruleBelow->x(), row.caption->x());
                    // The labels and the line are laid out in the same content widget, so their
                    // positions can be compared without mapping.
                    EXPECT_GE(row.ruleBelow->geometry().right(), row.value->geometry().right());
                    EXPECT_GT(row.ruleBelow->y(), row.value->y() + row.value->height());
                }
                // A separator takes a grid row of its own. With a line after row 1, the seven
                // quote rows of the Saxo kind sit in grid rows 0, 1, 3, 4, 5, 6 and 7.
                gridRow += ruled ? 2 : 1;
            }
        });
    }
}

// The explanation keeps its paragraph and loses only the rule, which the line replaces.
TEST_F(TradeExplainWnd, RuledTextKeepsItsParagraph)
{
    LogInAs(EmBroker_KestSaxo);
    RunExplain("asset:0", [](CTradeExplainWnd* popup) {
        const QList<ExplainRow> rows = ReadExplainRows(popup);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[2].value->text(),
                  FormatTipParagraph("当触发到强制平仓的条件时，账户中所有保证金产品的持仓会被强制平仓。", 22));
        // The first row has no separator, so its text has to be the table's entry unchanged.
        EXPECT_EQ(rows[0].value->text(), GetMapValue(AssetTipsST, 0));
    });
}

// Closing from the title bar ends the modal run with "rejected"; the result passes through.
TEST_F(TradeExplainWnd, ClosingAndResult)
{
    LogInAs(EmBroker_KestSaxo);
    const auto noLook = [](CTradeExplainWnd*) {};
    // A selector entry point is needed here: OpenExplain returns 0 for "quote" and "asset"
    // whatever the popup's outcome, and 0 is also QDialog::Rejected.
    const QString openFigures = QStringLiteral("asset:1");
    EXPECT_EQ(RunExplain(openFigures, noLook, WidgetTest::ModalAnswerer::Click("closeBtn")), QDialog::Rejected);
    // The title bar can only reject, so the answer calls accept() itself to show that the other
    // result is passed through as well.
    EXPECT_EQ(RunExplain(openFigures, noLook, [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); }),
              QDialog::Accepted);
    // No button row: the title bar's close button is the only one.
    RunExplain(openFigures, [](CTradeExplainWnd* popup) {
        QStringList shown;
        // findChildren also returns hidden buttons, so only the visible ones are collected; this
        // works only while the popup is shown.
        for (QPushButton* button : popup->findChildren<QPushButton*>())
            if (button->isVisible())
                shown << button->objectName();
        EXPECT_EQ(shown, QStringList{"closeBtn"});
    });
}

// A long list scrolls inside the popup's fixed size; a short one does not.
TEST_F(TradeExplainWnd, LongListScrolls)
{
    const struct
    {
        EmBroker kind;
        const char* entryPoint;
        bool scrolls;
    } cases[] = {
        {EmBroker_KestSaxo, "asset", true},
        {EmBroker_KestInteractive, "quote", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        LogInAs(c.kind);
        RunExplain(QLatin1String(c.entryPoint), [&](CTradeExplainWnd* popup) {
            auto* area = popup->findChild<CScrollArea*>();
            ASSERT_NE(area, nullptr);
            QScrollBar* bar = area->verticalScrollBar();
            EXPECT_EQ(bar->isVisible(), c.scrolls);
            // A maximum of 0 means that the content fits and there is nothing to scroll.
            EXPECT_EQ(bar->maximum() > 0, c.scrolls);
            const QList<ExplainRow> rows = ReadExplainRows(popup);
            ASSERT_FALSE(rows.isEmpty());
            QWidget* viewport = area->viewport();
            // True only if the whole widget lies inside the viewport; one that is cut off at an
            // edge does not count as visible.
            const auto visibleIn = [&](QWidget* widget) {
                const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
                return viewport->rect().contains(shown);
            };
            EXPECT_TRUE(visibleIn(rows.first().caption));
            EXPECT_EQ(visibleIn(rows.last().value), !c.scrolls);
            // For the short list the maximum is 0 and nothing moves, so the last row has to be
            // visible in both cases.
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            EXPECT_TRUE(visibleIn(rows.last().value));
            EXPECT_TRUE(visibleIn(rows.last().caption));
        });
    }
}

// Captions fit on one line in the popup's font, explanations wrap inside the visible width
// and are tall enough for all their lines; nothing reaches under the scroll bar.
TEST_F(TradeExplainWnd, TextFitsMeasuredWithFontMetrics)
{
    for (const EmBroker kind : {EmBroker_KestInternational, EmBroker_KestInteractive, EmBroker_KestSaxo}) {
        SCOPED_TRACE(kind);
        LogInAs(kind);
        RunExplain("asset", [](CTradeExplainWnd* popup) {
            auto* area = popup->findChild<CScrollArea*>();
            // The viewport leaves out the space taken by the scroll bar, so a text within this
            // width cannot reach under it.
            const int visibleWidth = area->viewport()->width();
            // Two right edges are tracked over all rows: that of the caption labels, and that of
            // the caption text, which may end earlier because a label can be wider than its text.
            int captionRight = 0;
            int textRight = 0;
            for (const ExplainRow& row : ReadExplainRows(popup)) {
                const QFontMetrics metrics(row.caption->font());
                // A caption may have two lines, such as the order amount with its estimate, so
                // each line is measured by itself.
                for (const QString& line : Plain(row.caption).split(QLatin1Char('\n'))) {
                    EXPECT_GE(row.caption->width(), metrics.horizontalAdvance(line)) << line.toStdString();
                    textRight = std::max(textRight, row.caption->x() + metrics.horizontalAdvance(line));
                }
                EXPECT_EQ(row.caption->x(), 20);
                captionRight = std::max(captionRight, row.caption->geometry().right());
                // A wrapped label needs more height the narrower it is; a row lower than this
                // would cut off its last lines.
                EXPECT_GE(row.value->height(), row.value->heightForWidth(row.value->width()));
                // The mapped point lies just past the label's last pixel, so it may equal the
                // visible width.
                EXPECT_LE(row.value->mapTo(area->viewport(), QPoint(row.value->width(), 0)).x(), visibleWidth);
                // A long explanation wraps: it takes several lines of the value font.
                if (Plain(row.value).size() > 60) {
                    EXPECT_GT(row.value->height(), 2 * QFontMetrics(row.value->font()).height());
                }
            }
            // The longest caption keeps a visible gap before its explanation.
            for (const ExplainRow& row : ReadExplainRows(popup)) {
                // This needs a second pass, as the widest caption is known only after all rows
                // have been measured.
                EXPECT_GT(row.value->x(), captionRight);
                // The gap is measured from the end of the drawn text and not from the label's
                // edge: with text ending at 140, the explanations have to start at 148 or later.
                EXPECT_GE(row.value->x() - textRight, 8);
            }
        });
    }
}

} // namespace
