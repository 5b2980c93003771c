// The trade handicap's order book taking a 10-level book per update (both sides: reset,
// 20 levels written, model reset, both tables repainted) against writing the same 60 cells
// into a plain QStandardItemModel shown by a QTableView and repainting it, in the same run.
// At 50 updates/s an update has 20 ms; the goal is at most twice the plain model's cost.
#include "CGlobalVar.h"
#include "CStyleSheet.h"
#include "CTradeHandicapWindow.h"
#include "CTradeOrderTableView.h"
#include "QuoteCenterTypes.h"
#include "QuoteShowInfo.h"
#include "RatioRun.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <array>
#include <cstdio>

namespace {

constexpr int kLevels = 10;

// Two books that differ in every cell, so that each update changes what is shown.
std::array<CMMPShowInfo, 2> Books()
{
    std::array<CMMPShowInfo, 2> books;
    for (int b = 0; b < 2; ++b) {
        for (int k = 0; k < kLevels; ++k) {
            CMMPShowInfo::Level ask;
            // Level 0 is the best price on each side. In book 0 asks run from 388.400 up to
            // 390.200 and bids from 388.200 down to 386.400; book 1 lies 0.2 higher with 100 more
            // in each volume, so its first ask is 388.600 with 1100.
            ask.price = {QString::number(388.2 + 0.2 * (k + 1) + b * 0.2, 'f', 3), QColor(), 0};
            ask.volume = {QString::number((k + 1) * 1000 + b * 100), QColor(), 2};
            CMMPShowInfo::Level bid;
            bid.price = {QString::number(388.2 - 0.2 * k + b * 0.2, 'f', 3), QColor(), 1};
            bid.volume = {QString::number((k + 1) * 2000 + b * 100), QColor(), 2};
            books[b].m_sellLevels.push_back(ask);
            books[b].m_buyLevels.push_back(bid);
        }
    }
    return books;
}

void BM_TradeHandicapBook(benchmark::State& state)
{
    // The context below names the same exchange and code, so each book sent to the panel belongs
    // to the current trade instrument. Change both together.
    const instrument_key key(QStringLiteral("HKSE"), QStringLiteral("0700"));
    CGlobalVar::GetInstance()->SetCurTradeInstrument(key);
    VornQtQuoteDataCenterCommonInfo context;
    context.exchange = "HKSE";
    context.code = "0700";
    CTradeHandicapWindow panel;
    panel.setFixedWidth(200);
    panel.show();
    panel.SetInstrumentType(INSTRUMENT_US);
    // Ten rows per side, as for a level-two user's Hong Kong book.
    panel.SellTable()->SetType(INSTRUMENT_HK);
    panel.BuyTable()->SetType(INSTRUMENT_HK);
    std::array<CMMPShowInfo, 2> books = Books();
    // The images are made once, after the tables have their final types, so that allocating them
    // is not timed and their sizes fit the viewports.
    QImage sell(panel.SellTable()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QImage buy(panel.BuyTable()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        // Alternating between the books means that no update repeats the one before it.
        panel.SltHandicapOrder(&books[n++ % 2], context);
        // Rendering directly paints at once; a posted repaint would wait for an event loop that
        // does not turn here.
        panel.SellTable()->viewport()->render(&sell);
        panel.BuyTable()->viewport()->render(&buy);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainModel(benchmark::State& state)
{
    QStandardItemModel model(2 * kLevels, 3);
    // Every cell gets an item now, owned by the model, so the timed loop can call item() without a
    // null check and creates no items.
    for (int row = 0; row < 2 * kLevels; ++row)
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("--")));
    QTableView view;
    view.setModel(&model);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    // The row height is the order book table's own, so both benchmarks paint rows of equal height.
    view.verticalHeader()->setDefaultSectionSize(CTradeOrderTableView::kRowHeight);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view.resize(180, 2 * kLevels * CTradeOrderTableView::kRowHeight);
    view.show();
    const std::array<CMMPShowInfo, 2> books = Books();
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        const CMMPShowInfo& book = books[n++ % 2];
        for (int k = 0; k < kLevels; ++k) {
            // Asks are stored best first but shown best last: level 0 goes to row 9 and level 9 to
            // row 0. Bids start at row 10, so the two best prices meet in the middle.
            const int askRow = kLevels - 1 - k;
            // Each setText with a new value makes the model notify the view separately. An
            // unchanged text would return early, which is why the two books must differ.
            model.item(askRow, 1)->setText(book.m_sellLevels[k].price.text);
            model.item(askRow, 2)->setText(book.m_sellLevels[k].volume.text);
            model.item(kLevels + k, 1)->setText(book.m_buyLevels[k].price.text);
            model.item(kLevels + k, 2)->setText(book.m_buyLevels[k].volume.text);
        }
        view.viewport()->render(&target);
        benchmark::ClobberMemory();
    }
    // One item is one whole book, so the reported rates are updates per second.
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TradeHandicapBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainModel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    return KestBench::RunRatio(
        argc, argv, "BM_TradeHandicapBook", "BM_PlainModel", [](const std::string&, double subject, double reference) {
            // At 1000 updates/s an update takes 1.00 ms, and 50 of them use 5.0% of a second, the
            // same share as 1 ms of a 20 ms frame. Against a plain model at 2000 updates/s the
            // cost ratio is 2.00.
            std::printf("10-level book update with repaint: trade handicap %.0f updates/s (%.2f ms each, %.1f%% of a "
                        "20 ms frame at 50 updates/s), plain QStandardItemModel %.0f updates/s, cost ratio %.2f "
                        "(goal <= 2)\n",
                        subject, 1000.0 / subject, 100.0 * 50.0 / subject, reference, reference / subject);
        });
}
