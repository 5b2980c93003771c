// The side bar's price flash: 1,000 price updates over 200 visible rows, each row repainted
// at once, with every update moving the price (a flash of the rise or fall colour) against
// the same updates and repaints with prices that only change their written form (no flash),
// in the same run. The flash is a property read at paint time, so the ratio should stay near 1.
#include "CStyleSheet.h"
#include "KestConfig.h"
#include "MarketBarItemButton.h"
#include "RatioRun.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 200;
constexpr int kUpdates = 1000;

struct Rows
{
    QWidget window;
    std::vector<MarketBarItemButton*> rows;

    Rows()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setSpacing(1);
        layout->setContentsMargins(0, 0, 0, 0);
        const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
        for (int i = 0; i < kRows; ++i) {
            auto* row = new MarketBarItemButton(instrument_key("NASDAQ", QStringLiteral("S%1").arg(i)), Market::SELECT_US);
            row->setName(QStringLiteral("名%1").arg(i));
            row->setCode(QStringLiteral("S%1").arg(i));
            row->setPrice(QStringLiteral("10.00"), up);
            row->setChange(QStringLiteral("0.10"), QStringLiteral("1.00%"), up);
            layout->addWidget(row);
            rows.push_back(row);
        }
        window.resize(234, kRows * 45);
        window.show();
        QApplication::processEvents();
    }
};

// Both runs write the same texts' lengths and repaint the same rows; only `flash` moves the price.
void Updates(benchmark::State& state, const QString (&prices)[2])
{
    Rows rows;
    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    int turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            MarketBarItemButton* row = rows.rows[i % kRows];
            row->setPrice(prices[(turn + i / kRows) % 2], up);
            row->repaint();
        }
        ++turn;
    }
    state.SetItemsProcessed(state.iterations() * kUpdates);
}

void BM_FlashingUpdates(benchmark::State& state)
{
    static const QString prices[2] = {QStringLiteral("10.01"), QStringLiteral("10.00")};
    Updates(state, prices);
}

void BM_PlainUpdates(benchmark::State& state)
{
    static const QString prices[2] = {QStringLiteral("10.0"), QStringLiteral("10.00")};
    Updates(state, prices);
}

BENCHMARK(BM_FlashingUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUpdates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    return KestBench::RunRatio(
        argc, argv, "BM_FlashingUpdates", "BM_PlainUpdates", [](const std::string&, double flashing, double plain) {
            std::printf("side-bar price updates with repaint: flashing %.0f/s, plain %.0f/s, cost ratio %.2f\n",
                        flashing, plain, plain / flashing);
        });
}
