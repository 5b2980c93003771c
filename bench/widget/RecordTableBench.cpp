// Repainting a table of 100 of today's orders with the record painter against the same rows
// drawn by QStyledItemDelegate, in the same run. The painter draws badges and sprite frames
// besides text; kept pictures hold it near the plain delegate (goal: at most 2x its cost).
#include "CStyleSheet.h"
#include "CTradeTableView.h"
#include "RatioRun.h"
#include "ViewRepaint.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 100;

// Each row has ten cells, one for each header set in Repaint, so the two lists must change
// together. Row 0 gives HKEX, 00700 and 300.200; row 99 gives FU, 00799 and 399.200. The ninth
// cell is "0" in rows 0, 3, 6 and so on, and "1" in the others.
QVector<QStringList> Rows()
{
    const char* const markets[] = {"HKEX", "US", "SHA", "SZA", "FU"};
    QVector<QStringList> rows;
    for (int i = 0; i < kRows; ++i)
        rows << QStringList{markets[i % 5],         QStringLiteral("%1").arg(700 + i, 5, 10, QLatin1Char('0')),
                            QStringLiteral("腾讯控股"), QStringLiteral("%1.200").arg(300 + i),
                            QStringLiteral("1,000"),  QStringLiteral("买入"),
                            QStringLiteral("已报"),     QStringLiteral("10:01:02"),
                            i % 3 ? QStringLiteral("1") : QStringLiteral("0"), QString()};
    return rows;
}

void Repaint(benchmark::State& state, bool recordPainter)
{
    TodayEntrustMode model;
    model.SetHeaders({QString(), "代码", "名称", "委托价格", "委托数量", "委托方向", "委托状态", "委托时间", "操作", QString()});
    model.SetRowData(Rows());
    CTradeTableView view;
    view.setModel(&model);
    // A Qt view does not take ownership of its delegate, so this pointer has to keep it alive
    // while the repaints run.
    std::unique_ptr<QAbstractItemDelegate> painter;
    if (recordPainter) {
        // The raw pointer keeps the concrete type for SetHoverHelper; painter knows only the base
        // class and becomes the owner.
        auto* record = new ModedelegateData(model.columnCount());
        view.SetHoverHelper(record);
        painter.reset(record);
    } else {
        painter = std::make_unique<QStyledItemDelegate>();
    }
    view.setItemDelegate(painter.get());
    view.verticalHeader()->setDefaultSectionSize(26);
    view.setColumnWidth(0, 31);
    view.setColumnWidth(8, 50);
    // The timing loop over state runs inside this call, so building the model, view and delegate
    // is not measured. The 26 repeats the section size set above.
    TimeViewportRepaints(state, view, 900, 26, kRows);
}

void BM_RecordPainter(benchmark::State& state)
{
    Repaint(state, true);
}

void BM_StyledDelegate(benchmark::State& state)
{
    Repaint(state, false);
}

BENCHMARK(BM_RecordPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledDelegate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    return KestBench::RunRatio(
        argc, argv, "BM_RecordPainter", "BM_StyledDelegate", [](const std::string&, double subject, double reference) {
            // Both arguments are rates, so the cost ratio is the reference over the subject:
            // 50,000 rows/s against 100,000 gives 2.00.
            std::printf("100-row repaint: record painter %.0f rows/s, QStyledItemDelegate %.0f rows/s, cost ratio "
                        "%.2f (goal <= 2)\n",
                        subject, reference, reference / subject);
        });
}
