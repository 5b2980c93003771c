// A record of 100 ticks into a US handicap (two tick tables of 50 read as one column),
// through the shared handicap object's signal and the panel's data handler, against writing
// the same final rows straight into two tables with one model reset each, in the same run.
// The handler routes tick by tick but names each table once per record (goal: at most 2x).
#include "CHandicapDataHandler.h"
#include "COrderTickWindow.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "CStyleSheet.h"
#include "CTickTableView.h"
#include "CTickWindow.h"
#include "QuoteShowInfo.h"
#include "RatioRun.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// Install reads one tick for each table row without a bounds check, so the record must hold at
// least as many ticks as the two tables have rows together.
constexpr int kTicks = 100;
constexpr int kUsType = 1;

// Every value follows from the tick number, so both benchmarks work on identical data. Tick 4, for
// example, gets time 10:00:04, price 181.004 with colour index 1, and volume 500 with colour index
// 0.
CTickShowInfo Record()
{
    CTickShowInfo info;
    for (int n = 0; n < kTicks; ++n) {
        CTickShowInfo::Row row;
        row.time.text = QStringLiteral("10:%1:%2").arg(n / 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
        row.price.text = QStringLiteral("%1.%2").arg(180 + n % 3).arg(n % 100, 3, 10, QLatin1Char('0'));
        row.price.colorIndex = n % 3;
        row.volume.text = QString::number(100 * (n + 1));
        row.volume.colorIndex = n % 2;
        info.m_rows.push_back(row);
    }
    return info;
}

// Gives the reference direct access to the rows, as one model reset would install them.
class DirectTickTable : public CTickTableView
{
public:
    // Overwrites the cells the table already owns, from tick `first` on, and refreshes once at the
    // end. Colour index 0 becomes cell colour 1, 1 becomes 2 and anything else 0; this mapping
    // must agree with the handler's, or the comparison in BM_HandicapRecord fails.
    void Install(const CTickShowInfo& info, int first)
    {
        for (int i = 0; i < m_pRowList->size(); ++i) {
            const CTickShowInfo::Row& tick = info.m_rows[std::size_t(first + i)];
            TableRow& row = (*m_pRowList)[i];
            *row[0] = TableCell{tick.time.text, 0};
            *row[1] = TableCell{tick.price.text, tick.price.colorIndex == 0 ? 1 : tick.price.colorIndex == 1 ? 2 : 0};
            *row[2] = TableCell{tick.volume.text, tick.volume.colorIndex == 0 ? 1 : tick.volume.colorIndex == 1 ? 2 : 0};
        }
        UpdateUI();
    }
};

// Joins text and colour type, as in "500/1", so that a wrong colour counts as a difference just
// like a wrong text.
QStringList Texts(const TableRowList& rows)
{
    QStringList texts;
    for (const TableRow& row : rows)
        for (const TableCell* cell : row)
            texts << cell->text + QLatin1Char('/') + QString::number(cell->colorType);
    return texts;
}

struct Handicap
{
    // Declared before the handler because members are initialised in declaration order and the
    // handler's constructor takes this pointer.
    std::unique_ptr<CRequestObj> source{CQuoteFactory::CreateObj(REQUEST_HANDICAP)};
    CHandicapDataHandler handler{source.get()};
    COrderTickWindow window;

    Handicap()
    {
        window.SetInstrumentType(kUsType);
        handler.SetInstrumentType(kUsType);
        CTickWindow* ticks = window.TickWindow();
        handler.RegisterWidget(HandicapWidget_FirstTick, ticks->FirstTable());
        handler.RegisterWidget(HandicapWidget_SecondTick, ticks->SecondTable());
        // The handler only signals the id of a table; the refresh happens here, so its cost is
        // part of the measured time. An id with no registered widget is skipped.
        QObject::connect(&handler, &CHandicapDataHandler::SigRefresh, &handler, [this](int id) {
            if (CUIInterface* table = handler.Widget(id))
                table->UpdateUI();
        });
        handler.ConnectQuoteSignals();
    }
};

void BM_HandicapRecord(benchmark::State& state)
{
    Handicap handicap;
    CTickShowInfo record = Record();
    const VornQtQuoteDataCenterCommonInfo context;
    emit handicap.source->quote_signal_tick(&record, context); // both tables full from here on
    for (auto _ : state) {
        emit handicap.source->quote_signal_tick(&record, context);
        // Keeps the compiler from dropping table writes that nothing in the loop reads back.
        benchmark::ClobberMemory();
    }
    DirectTickTable first;
    DirectTickTable second;
    first.SetType(kUsType);
    second.SetType(kUsType);
    first.Install(record, 0);
    // The first table's row count is the offset: with 50 rows, the second table starts at tick 50.
    second.Install(record, first.Rows().size());
    CTickWindow* ticks = handicap.window.TickWindow();
    // Checked after the timed loop, so it costs nothing there; a mismatch marks the run as failed,
    // since a ratio between different results would mean nothing.
    if (Texts(ticks->FirstTable()->Rows()) != Texts(first.Rows())
        || Texts(ticks->SecondTable()->Rows()) != Texts(second.Rows()))
        state.SkipWithError("the handler's rows differ from the reference's");
    state.SetItemsProcessed(state.iterations() * kTicks);
}

void BM_OneModelReset(benchmark::State& state)
{
    const CTickShowInfo record = Record();
    DirectTickTable first;
    DirectTickTable second;
    first.SetType(kUsType);
    second.SetType(kUsType);
    for (auto _ : state) {
        first.Install(record, 0);
        second.Install(record, first.Rows().size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTicks);
}

BENCHMARK(BM_HandicapRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneModelReset)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    // The two strings repeat the function names registered with BENCHMARK and must change with
    // them.
    return KestBench::RunRatio(
        argc, argv, "BM_HandicapRecord", "BM_OneModelReset", [](const std::string&, double subject, double reference) {
            // Both figures are rates, so the cost ratio is reference over subject: 3 million
            // against 2 million ticks/s gives 1.50.
            std::printf("100-tick record into a US handicap: handler %.0f ticks/s, one model reset %.0f ticks/s, "
                        "cost ratio %.2f (goal <= 2)\n",
                        subject, reference, reference / subject);
        });
}
