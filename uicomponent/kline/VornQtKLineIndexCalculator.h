#pragma once

#include "VornQtUIComponentInstrumentKLineDataItem.h"
#include "vornqtuicomponent_export.h"

#include <cassert>
#include <cstddef>
#include <list>
#include <utility>
#include <vector>

// What a sliding average of CalculateMovingAverage reads, and where it writes its result.
enum VornQtKLineAverageTarget : int
{
    AverageCloseAndVolume = 0, // close and volume -> maValues[N], volumeMaValues[N]
    AverageClose = 1,          // close -> bollAverage
    AverageDMADIF = 2,         // dmaDif -> dmaDifMa
    AverageDMIDX = 3,          // dmiDx -> dmiAdx
    AverageCR1 = 4,            // cr -> crMa1, shifted forward
    AverageCR2 = 5,            // cr -> crMa2, shifted forward
    AverageCR3 = 6,            // cr -> crMa3, shifted forward
    AverageTypicalPrice = 7,   // (low + high + close) / 3 -> cciTypicalPriceMa
    AverageCCIDeviation = 8,   // |cciTypicalPriceMa - typical price| -> cci
};

// Computes indicator values into a chart's working list of bars, oldest first. Every window is
// a running sum and every smoothed line carries its previous value, so each computation costs
// O(n) whatever its periods.
//
// A calculator may be told that only the bars from `firstChangedIndex` on are new or changed:
// the bars before it must then hold what an earlier pass with the same parameters computed for
// the same bars. Only bars from that index on are written, and a computation walks back no
// further than its longest window, so appending a bar or changing the newest one costs about
// one window, not the series; the values are exactly those of a computation from the first bar.
//
// A value is valid only once its window holds enough valid inputs, and not valid where a
// denominator is zero or a result is not finite; such values hold 0, except the lines a next
// bar goes on from (MACD, KDJ), which keep what was computed. Periods below 1 compute nothing
// (RSI alone defines them: averages 0, value 100).
class VORNQTUICOMPONENT_EXPORT VornQtKLineIndexCalculator
{
public:
    using Item = VornQtUIComponentInstrumentKLineDataItem;
    using Items = std::list<Item>;

    explicit VornQtKLineIndexCalculator(Items& items, long long firstChangedIndex = 0);
    VornQtKLineIndexCalculator(const VornQtKLineIndexCalculator&) = delete;
    VornQtKLineIndexCalculator& operator=(const VornQtKLineIndexCalculator&) = delete;

    // Highest high and lowest low of the bars max(0, index - period + 1) .. index; (0, 0) for an
    // index outside the list.
    std::pair<double, double> GetHighestLowest(long long index, int period);

    // The average of the target's input over `period` bars. The CR targets place their average
    // shift = trunc(period / 2.5 + 1) bars later and start one bar after the CR window of the
    // last CalculateCR has filled.
    void CalculateMovingAverage(int period, VornQtKLineAverageTarget target);

    void CalculateMA(std::list<int> periods);
    void CalculateBOLL(int n, int p);
    void CalculateMACD(int shortPeriod, int longPeriod, int m);
    void CalculateRSI(std::list<int> periods);
    void CalculateKDJ(int n, int m1, int m2);
    void CalculateWR(std::list<int> periods);
    void CalculateDMA(int shortPeriod, int longPeriod, int m);
    void CalculateDMI(int n, int m);
    void CalculatePSY(int n);
    void CalculateCR(int n, int m1, int m2, int m3);
    void CalculateARBR(int n);
    void CalculateCCI(int n);
    void CalculateBIAS(std::list<int> periods);
    void CalculateTRIX(int n, int m);

private:
    bool NothingToDo() const { return m_count == 0 || m_first >= m_count; }
    // Makes bars from `index` on reachable by position, walking the list from its end.
    void Load(long long index);
    Item& Bar(long long index)
    {
        assert(index >= 0 && index < m_count && m_count - 1 - index < static_cast<long long>(m_fromBack.size()));
        return *m_fromBack[static_cast<std::size_t>(m_count - 1 - index)];
    }
    // Walks a window of `length` bars from the anchor at or before `writeFrom`, handing every bar
    // from `writeFrom` on, with the window ending there, to `write`.
    template <class Input, class Write>
    void Slide(long long length, long long writeFrom, Input input, Write write);
    void CalculateShiftedCRAverage(long long period, VornQtUIComponentKLineIndexValue Item::*target);

    long long m_count;
    long long m_first;
    std::vector<Item*> m_fromBack; // m_fromBack[k] is bar m_count - 1 - k
    Items::iterator m_loaded;      // the oldest bar in m_fromBack
    long long m_crPeriod = 0;
};
