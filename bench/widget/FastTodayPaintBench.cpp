// Repainting 200 visible rows of the fast-trade window's today's orders with its two-line
// painter against a plain QTableView with its default delegate over the same model, in the
// same run. The painter splits each packed cell and draws badges and sprite frames; kept
// pictures hold it near the plain view (goal: at most 3x its cost).
#include "CStyleSheet.h"
#include "CTradeTableView.h"
#include "FastTodayEntrustDelegates.h"
#include "FastTodayEntrustModes.h"
#include "RatioRun.h"
#include "ViewRepaint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 200;
constexpr int kRowHeight = 40;

// Each row has eight cells, matching the eight headers set in Repaint. Commas separate the parts
// packed into a cell, so no part may contain one.
QVector<QStringList> Rows()
{
    // The cycles of 5, 4 and 3 in the first cell repeat together only after 60 rows.
    const char* const markets[] = {"HKEX", "US", "SHA", "SZA", "FU"};
    const char* const assets[] = {"Stock", "CfdOnStock", "ContractFutures"};
    QVector<QStringList> rows;
    for (int i = 0; i < kRows; ++i) {
        const QString code = QStringLiteral("%1").arg(700 + i, 5, 10, QLatin1Char('0'));
        // Every third row is filled, which by the same i % 3 makes it a "Stock" row. Row 3 packs
        // its prices as "303.200,299.5,300.2"; row 1 has no fill price and ends in an empty part,
        // "301.200,299.5,".
        const bool filled = i % 3 == 0;
        rows << QStringList{QStringLiteral("%1,%2,%3").arg(markets[i % 5]).arg(i % 4).arg(assets[i % 3]),
                            QStringLiteral("腾讯控股,%1").arg(code),
                            QStringLiteral("%1.200,%2,%3").arg(300 + i).arg(i % 2 ? QStringLiteral("299.5") : QString(),
                                                                           filled ? QStringLiteral("300.2") : QString()),
                            QStringLiteral("1000,%1").arg(filled ? 1000 : 0),
                            filled ? QStringLiteral("买入,已成交") : QStringLiteral("卖出,已报"),
                            filled ? QStringLiteral("0") : QStringLiteral("1"),
                            QString(),
                            QString()};
    }
    return rows;
}

// Each call builds its own model and view; only the view class and its painter differ between the
// two cases.
void Repaint(benchmark::State& state, bool fastPainter)
{
    // Declared before the view so that it is destroyed after it: setModel does not take ownership.
    FastTodayEntrustModeST model;
    model.SetHeaders({QString(), "名称/代码", "委托价/成交均价", "委托量/成交量", "方向/状态", "操作", QString(), QString()});
    model.SetRowData(Rows());
    std::unique_ptr<QTableView> view;
    std::unique_ptr<FastModeSTdelegateData> painter;
    if (fastPainter) {
        auto* table = new CTradeTableView;
        // setItemDelegate does not take ownership, so the outer unique_ptr keeps the painter alive
        // through the timing.
        painter = std::make_unique<FastModeSTdelegateData>(model.columnCount());
        table->setItemDelegate(painter.get());
        table->SetHoverHelper(painter.get());
        view.reset(table);
    } else {
        view = std::make_unique<QTableView>();
    }
    view->setModel(&model);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Widths must follow setModel, because the header has no sections to resize before it.
    view->setColumnWidth(0, 33);
    view->setColumnWidth(5, 45);
    TimeViewportRepaints(state, *view, 700, kRowHeight, kRows);
}

void BM_FastTodayPainter(benchmark::State& state)
{
    Repaint(state, true);
}

void BM_PlainTableView(benchmark::State& state)
{
    Repaint(state, false);
}

BENCHMARK(BM_FastTodayPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTableView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    // Set before any view is built, so both cases run under the same style.
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    // Both names must equal the registered function names: the reporter drops runs matching
    // neither, and without a pair it prints nothing.
    return KestBench::RunRatio(
        argc, argv, "BM_FastTodayPainter", "BM_PlainTableView",
        [](const std::string&, double subject, double reference) {
            // Rates are inverted to compare cost: 50,000 rows/s against 100,000 gives 2.00.
            std::printf("200-row repaint: fast today's-orders painter %.0f rows/s, plain QTableView %.0f rows/s, "
                        "cost ratio %.2f (goal <= 3)\n",
                        subject, reference, reference / subject);
        });
}
