/*
 * Computes technical indicators for a series of bars and stores them on the bars, from the first
 * changed bar to the newest. Load gathers pointers to the bars from the newest backwards, and has
 * to reach the oldest bar a calculation reads before Bar is used on it. Windowed indicators slide
 * a window forward from an anchor at or before the first changed bar, while smoothed ones go on
 * from state kept on the bar before it. Indicators built in several passes depend on the order of
 * the passes, since each later pass reads what an earlier one stored.
 */
#include "VornQtKLineIndexCalculator.h"

#include "VornQtKLineSlidingWindow.h"

#include <algorithm>
#include <cmath>
#include <deque>

using IndexValue = VornQtUIComponentKLineIndexValue;
using Term = VornQtKLineWindowTerm;

namespace {

// A value that is valid when finite, 0 and not valid otherwise.
IndexValue Checked(double value)
{
    return std::isfinite(value) ? IndexValue(value, true) : IndexValue();
}

// A value that a later bar goes on from: kept as computed, valid when finite.
IndexValue Carried(double value)
{
    // Setting a NaN to 0, as Checked does, would let the next bar smooth on from an invented value
    // and look valid again. Kept as it is, the NaN carries over into the bars that follow.
    return IndexValue(value, std::isfinite(value));
}

// Exponential smoothing in the form ((k - 1) * previous + 2 * input) / (k + 1). An average that
// already equals its input stays exactly there, so a flat series gives exact zeros downstream.
double Smooth(double k, double previous, double input)
{
    if (previous == input)
        return input;
    // With k = 12, a previous average of 10 and an input of 23 this is (11 * 10 + 46) / 13 = 12.
    // With k = 1 the result is the input itself.
    return ((k - 1) * previous + 2 * input) / (k + 1);
}

// Highest high and lowest low of a window of bars that slides forward one bar at a time.
class SlidingExtremes
{
public:
    explicit SlidingExtremes(long long length) : m_length(length) {}

    // Indices have to arrive in rising order. A new high removes the older highs that are not
    // above it: they leave the window sooner, so they can never be the highest again. Highs of 5,
    // 3, 4 leave 5, 4 in the deque, and the front is the answer. Lows work the other way round.
    // Each bar enters and leaves a deque at most once, so a whole pass stays linear.
    void Push(long long index, double high, double low)
    {
        while (!m_highs.empty() && m_highs.back().second <= high)
            m_highs.pop_back();
        m_highs.emplace_back(index, high);
        while (!m_lows.empty() && m_lows.back().second >= low)
            m_lows.pop_back();
        m_lows.emplace_back(index, low);
        // With a length of 3 and index 10, bars 7 and older go. The bar just pushed stays as long
        // as the length is at least 1, which the callers check, so front() has an element to read.
        while (m_highs.front().first <= index - m_length)
            m_highs.pop_front();
        while (m_lows.front().first <= index - m_length)
            m_lows.pop_front();
    }

    // Valid only after the first Push; the deques are empty before that.
    double Highest() const { return m_highs.front().second; }
    double Lowest() const { return m_lows.front().second; }

private:
    long long m_length;
    std::deque<std::pair<long long, double>> m_highs; // falling highs, newest at the back
    std::deque<std::pair<long long, double>> m_lows;  // rising lows
};

} // namespace

// A negative first index is taken as 0 and one beyond the end as the number of bars. The count is
// read once here, so bars added to the items later are not seen.
VornQtKLineIndexCalculator::VornQtKLineIndexCalculator(Items& items, long long firstChangedIndex)
    : m_count(static_cast<long long>(items.size())),
      m_first(std::clamp(firstChangedIndex, 0LL, static_cast<long long>(items.size()))),
      m_loaded(items.end())
{
}

// Makes the bars from index to the newest reachable, walking back from the end, so that a change
// to the last few bars does not touch the whole series. With 100 bars, Load(90) gathers 10
// pointers, a following Load(80) adds 10 more, and Load(95) then returns at once. A negative index
// counts as 0.
void VornQtKLineIndexCalculator::Load(long long index)
{
    const long long wanted = m_count - std::max(0LL, index);
    if (static_cast<long long>(m_fromBack.size()) >= wanted)
        return;
    m_fromBack.reserve(static_cast<size_t>(wanted));
    while (static_cast<long long>(m_fromBack.size()) < wanted) {
        --m_loaded;
        m_fromBack.push_back(&*m_loaded);
    }
}

// Moves one window from its anchor to the newest bar and calls write for the bars from writeFrom
// on. The input turns a bar index into a term, whose flag tells whether the bar counts; write
// receives the index and the window ending there.
template <class Input, class Write>
void VornQtKLineIndexCalculator::Slide(long long length, long long writeFrom, Input input, Write write)
{
    using Window = VornQtKLineSlidingWindow<Input>;
    const long long start = Window::AnchorAtOrBefore(writeFrom, length);
    Load(start - length); // inputs may also read the bar before

    Window window(length, m_count, input);
    for (long long i = start; i < m_count; ++i) {
        window.MoveTo(i);
        if (i >= writeFrom)
            write(i, window);
    }
}

// The window is cut off at the start of the series: index 10 with period 5 covers bars 6 to 10,
// index 2 covers bars 0 to 2. A period below 1 looks at the one bar, and an index outside the
// series gives two zeros.
std::pair<double, double> VornQtKLineIndexCalculator::GetHighestLowest(long long index, int period)
{
    if (index < 0 || index >= m_count)
        return {0.0, 0.0};
    const long long from = period < 1 ? index : std::max(0LL, index - period + 1);
    Load(from);
    double highest = Bar(from).highestPrice;
    double lowest = Bar(from).lowestPrice;
    for (long long i = from + 1; i <= index; ++i) {
        highest = std::max(highest, Bar(i).highestPrice);
        lowest = std::min(lowest, Bar(i).lowestPrice);
    }
    return {highest, lowest};
}

// Averages the source that belongs to the target. The DMA, DMI, CR and CCI deviation targets read
// values that an earlier pass must already have stored on the bars, so calling them on their own
// gives averages of whatever is there.
void VornQtKLineIndexCalculator::CalculateMovingAverage(int period, VornQtKLineAverageTarget target)
{
    if (NothingToDo() || period < 1)
        return;
    const long long n = period;
    switch (target) {
    case AverageCloseAndVolume: {
        Slide(
            n, m_first, [this](long long i) { return Term {true, Bar(i).closePrice}; },
            [this, n, period](long long i, const auto& window) {
                // With period 5 the first average is on bar 4. The bars before it lose their
                // entry, so a value from an earlier run cannot remain.
                if (i >= n - 1)
                    Bar(i).maValues[period] = Checked(window.Mean(n));
                else
                    Bar(i).maValues.erase(period);
            });
        Slide(
            n, m_first, [this](long long i) { return Term {true, static_cast<double>(Bar(i).volume)}; },
            [this, n, period](long long i, const auto& window) {
                if (i >= n - 1)
                    Bar(i).volumeMaValues[period] = Checked(window.Mean(n));
                else
                    Bar(i).volumeMaValues.erase(period);
            });
        break;
    }
    case AverageClose:
        Slide(
            n, m_first, [this](long long i) { return Term {true, Bar(i).closePrice}; },
            [this, n](long long i, const auto& window) {
                Bar(i).bollAverage = i >= n - 1 ? Checked(window.Mean(n)) : IndexValue();
            });
        break;
    case AverageDMADIF:
        // Valid only once the window holds M valid differences, so the first averages are not
        // partial sums divided by M.
        Slide(
            n, m_first, [this](long long i) { return Term {Bar(i).dmaDif.valid, Bar(i).dmaDif.value}; },
            [this, n](long long i, const auto& window) {
                Bar(i).dmaDifMa = window.Full() ? Checked(window.Mean(n)) : IndexValue();
            });
        break;
    case AverageDMIDX:
        Slide(
            n, m_first, [this](long long i) { return Term {Bar(i).dmiDx.valid, Bar(i).dmiDx.value}; },
            [this, n](long long i, const auto& window) {
                Bar(i).dmiAdx = window.Full() ? Checked(window.Mean(n)) : IndexValue();
            });
        break;
    // CR averages are stored on a later bar than the one their window ends at, so they take a
    // separate path.
    case AverageCR1:
        CalculateShiftedCRAverage(n, &Item::crMa1);
        break;
    case AverageCR2:
        CalculateShiftedCRAverage(n, &Item::crMa2);
        break;
    case AverageCR3:
        CalculateShiftedCRAverage(n, &Item::crMa3);
        break;
    case AverageTypicalPrice:
        // Until the window is full, the mean of the bars so far.
        Slide(
            n, m_first,
            [this](long long i) {
                const Item& bar = Bar(i);
                return Term {true, (bar.lowestPrice + bar.highestPrice + bar.closePrice) / 3};
            },
            [this](long long i, const auto& window) {
                // Dividing by the current size rather than the period gives bar 2 the mean of
                // three prices even when the period is 14.
                Bar(i).cciTypicalPriceMa = Checked(window.Mean(static_cast<double>(window.Size())));
            });
        break;
    case AverageCCIDeviation:
        // Each bar's typical price against its own average; a window without deviation (a flat
        // stretch) has no CCI.
        Slide(
            n, m_first,
            [this](long long i) {
                const Item& bar = Bar(i);
                const double typical = (bar.lowestPrice + bar.highestPrice + bar.closePrice) / 3;
                // The distance is taken from the average stored on the same bar, not from that of
                // the window's last bar.
                return Term {bar.cciTypicalPriceMa.valid, std::fabs(bar.cciTypicalPriceMa.value - typical)};
            },
            [this, n](long long i, const auto& window) {
                Item& bar = Bar(i);
                const double deviation = window.Sum() / static_cast<double>(n);
                if (i < n - 1 || !window.Full() || deviation == 0 || !std::isfinite(deviation)) {
                    bar.cci = IndexValue();
                    return;
                }
                const double typical = (bar.lowestPrice + bar.highestPrice + bar.closePrice) / 3;
                // A typical price of 105, an average of 100 and a mean deviation of 4 give 5 / 4 /
                // 0.015, about 83.3.
                bar.cci = Checked((typical - bar.cciTypicalPriceMa.value) / deviation / 0.015);
            });
        break;
    }
}

// Stores the average of the window ending at bar i on bar i + shift. With period 5 the shift is 2
// * 5 / 5 + 1 = 3, so the mean of bars 26 to 30 appears on bar 33.
void VornQtKLineIndexCalculator::CalculateShiftedCRAverage(long long period, IndexValue Item::*target)
{
    const long long shift = 2 * period / 5 + 1; // trunc(period / 2.5 + 1) without rounding
    Load(m_first);
    // The writer below skips bars without a usable window, so old values have to be cleared
    // beforehand or they would stay.
    for (long long j = m_first; j < m_count; ++j)
        Bar(j).*target = IndexValue();
    // CalculateCR sets this before asking for the averages. With a CR period of 26 and an average
    // over 5, CR starts on bar 26, five values exist on bar 30, and the first window used is the
    // one ending on bar 31.
    const long long crPeriod = m_crPeriod;
    // Windows that end up to shift bars before the first change still land on changed bars: with a
    // shift of 3 and a first changed bar of 100, the window ending at bar 97 fills bar 100.
    Slide(
        period, std::max(0LL, m_first - shift), [this](long long i) { return Term {Bar(i).cr.valid, Bar(i).cr.value}; },
        [this, period, shift, crPeriod, target](long long i, const auto& window) {
            // A full window of valid CR values, one bar after CR's own window first filled.
            if (i + shift >= m_count || i <= crPeriod + period - 1 || !window.Full())
                return;
            Bar(i + shift).*target = Checked(window.Mean(static_cast<double>(period)));
        });
}

// Periods below 1 are ignored by the called method, and a repeated period just writes the same
// values again.
void VornQtKLineIndexCalculator::CalculateMA(std::list<int> periods)
{
    for (int period : periods)
        CalculateMovingAverage(period, AverageCloseAndVolume);
}

// Each residual is the close less the average of that same bar, so the deviation differs from the
// usual one around the current mean. With n = 20 the middle band starts on bar 19 and the outer
// bands on bar 38.
void VornQtKLineIndexCalculator::CalculateBOLL(int n, int p)
{
    if (NothingToDo() || n < 1)
        return;
    CalculateMovingAverage(n, AverageClose);
    // Only bars whose average is valid have a residual. The bands wait until the window holds N
    // of them (bar 2N-2), so that no band rests on a deviation of a handful of residuals.
    const long long length = n;
    const double width = p;
    Slide(
        length, m_first,
        [this](long long i) {
            const Item& bar = Bar(i);
            const double residual = bar.closePrice - bar.bollAverage.value;
            // The flag keeps a bar without a valid average out of the window; its residual would
            // be measured from 0.
            return Term {bar.bollAverage.valid, residual * residual};
        },
        [this, length, width](long long i, const auto& window) {
            Item& bar = Bar(i);
            if (i < length - 1) {
                bar.bollStandardDeviation = 0;
                bar.bollUpper = bar.bollMid = bar.bollLower = IndexValue();
                return;
            }
            // Residual squares adding up to 80 over 20 bars give a deviation of 2, so a middle of
            // 50 with p = 2 has bands at 54 and 46. The NaN for an empty window makes the check
            // below mark the bands as not valid.
            const double deviation = window.Present() > 0
                ? std::sqrt(std::max(0.0, window.Sum()) / static_cast<double>(window.Present()))
                : std::nan("");
            bar.bollStandardDeviation = deviation;
            if (!bar.bollAverage.valid || !std::isfinite(deviation)) {
                bar.bollUpper = bar.bollMid = bar.bollLower = IndexValue();
                return;
            }
            const double mid = bar.bollAverage.value;
            bar.bollMid = Checked(mid);
            if (!window.Full()) {
                bar.bollUpper = bar.bollLower = IndexValue();
                return;
            }
            bar.bollUpper = Checked(mid + width * deviation);
            bar.bollLower = Checked(mid - width * deviation);
        });
}

// Both averages and the DEA are kept on every bar computed, so an update goes on from the bar
// before the first change. That holds only if the earlier bars were computed with the same
// periods; after a change of periods the calculation has to start from bar 0.
void VornQtKLineIndexCalculator::CalculateMACD(int shortPeriod, int longPeriod, int m)
{
    if (NothingToDo() || shortPeriod < 1 || longPeriod < 1 || m < 1)
        return;
    Load(m_first - 1);
    double shortEma = 0;
    double longEma = 0;
    double dea = 0;
    if (m_first > 0) {
        const Item& previous = Bar(m_first - 1);
        shortEma = previous.macdShortEma;
        longEma = previous.macdLongEma;
        dea = previous.macdDea.value;
    }
    for (long long i = m_first; i < m_count; ++i) {
        Item& bar = Bar(i);
        double diff = 0;
        if (i == 0) {
            // The first close seeds both averages, so the difference, the DEA and the MACD are 0
            // on bar 0. With periods 12, 26 and 9, a close of 10 followed by 23 gives averages of
            // 12 and 10.96, a difference of 1.04, a DEA of 0.21 and a MACD of 1.66.
            shortEma = longEma = bar.closePrice;
        } else {
            shortEma = Smooth(shortPeriod, shortEma, bar.closePrice);
            longEma = Smooth(longPeriod, longEma, bar.closePrice);
            diff = shortEma - longEma;
            dea = Smooth(m, dea, diff);
        }
        bar.macdShortEma = shortEma;
        bar.macdLongEma = longEma;
        // The DEA is read back as the starting point of the next update, so it must be stored as
        // computed.
        bar.macdDiff = Carried(diff);
        bar.macdDea = Carried(dea);
        bar.macd = Carried(2 * (diff - dea));
    }
}

// Keeps two running averages for each period on the bars, one of the rises and one of the absolute
// changes, and takes their ratio as a percentage.
void VornQtKLineIndexCalculator::CalculateRSI(std::list<int> periods)
{
    if (NothingToDo())
        return;
    for (int period : periods) {
        // Goes on from the averages of the bar before; a bar without them starts the series over.
        long long from = m_first;
        double up = 0;
        double absolute = 0;
        if (from > 0) {
            Load(from - 1);
            const Item& previous = Bar(from - 1);
            const auto upAverage = previous.rsiUpAverages.find(period);
            const auto absoluteAverage = previous.rsiAbsoluteAverages.find(period);
            if (upAverage != previous.rsiUpAverages.end() && absoluteAverage != previous.rsiAbsoluteAverages.end()) {
                up = upAverage->second;
                absolute = absoluteAverage->second;
            } else {
                // Starting over rewrites this period's values on bars before the first change too;
                // the other periods are not affected.
                from = 0;
            }
        }
        Load(from);
        const double n = period;
        for (long long i = from; i < m_count; ++i) {
            Item& bar = Bar(i);
            // A period below 1 is not skipped: its averages are held at 0, which avoids dividing
            // by n.
            if (period < 1) {
                up = absolute = 0;
            } else if (i == 0) {
                const double change = bar.closePrice - bar.openPrice; // the first bar against its own open
                up = std::max(change, 0.0);
                absolute = std::fabs(change);
            } else {
                const double change = bar.closePrice - Bar(i - 1).closePrice;
                // With n = 3, averages of 1 and 2 and a rise of 4, up becomes (2 + 4) / 3 = 2 and
                // absolute (4 + 4) / 3 = 2.67, an RSI of 75.
                up = ((n - 1) * up + std::max(change, 0.0)) / n;
                absolute = ((n - 1) * absolute + std::fabs(change)) / n;
            }
            bar.rsiUpAverages[period] = up;
            bar.rsiAbsoluteAverages[period] = absolute;
            // Without any price change the ratio would be 0 / 0, so it is set to 100. The averages
            // are stored from the first bar on, but the RSI itself only counts from bar period -
            // 1.
            const double rsi = absolute == 0 ? 100.0 : up / absolute * 100;
            bar.rsiValues[period] = i >= static_cast<long long>(period) - 1 ? Checked(rsi) : IndexValue();
        }
    }
}

// K and D go on from the bar before the first change, while the extremes are not stored and have
// to be rebuilt from the prices. Bars near the start use the shorter window they have, so values
// begin on bar 0.
void VornQtKLineIndexCalculator::CalculateKDJ(int n, int m1, int m2)
{
    if (NothingToDo() || n < 1 || m1 < 1 || m2 < 1)
        return;
    const long long length = n;
    // With a length of 9 and a first changed bar of 100, bars 92 to 99 are pushed beforehand, so
    // that bar 100 sees all nine bars.
    const long long windowStart = std::max(0LL, m_first - length + 1);
    Load(windowStart);
    SlidingExtremes extremes(length);
    for (long long i = windowStart; i < m_first; ++i)
        extremes.Push(i, Bar(i).highestPrice, Bar(i).lowestPrice);
    double k = 50;
    double d = 50;
    if (m_first > 0) {
        k = Bar(m_first - 1).kdjK.value;
        d = Bar(m_first - 1).kdjD.value;
    }
    const double kKeep = (m1 - 1.0) / m1;
    const double kTake = 1.0 / m1;
    const double dKeep = (m2 - 1.0) / m2;
    const double dTake = 1.0 / m2;
    for (long long i = m_first; i < m_count; ++i) {
        Item& bar = Bar(i);
        extremes.Push(i, bar.highestPrice, bar.lowestPrice);
        const double highest = extremes.Highest();
        const double lowest = extremes.Lowest();
        // A window without range gives exactly 1.
        const double rsv = highest == lowest ? 1.0 : (bar.closePrice - lowest) / (highest - lowest) * 100;
        // D takes the K just updated, so the order matters. With m1 = m2 = 3, both at 50 and an
        // rsv of 80, K becomes 60 and D 53.3; J is then 180 - 106.7 = 73.3. J can leave the range
        // from 0 to 100.
        k = kKeep * k + kTake * rsv;
        d = dKeep * d + dTake * k;
        bar.kdjK = Carried(k);
        bar.kdjD = Carried(d);
        bar.kdjJ = Carried(3 * k - 2 * d);
    }
}

// Measures how far the close lies below the highest high as a percentage of the window's range: 0
// at the high, 100 at the low.
void VornQtKLineIndexCalculator::CalculateWR(std::list<int> periods)
{
    if (NothingToDo())
        return;
    for (int period : periods) {
        if (period < 1)
            continue;
        const long long length = period;
        const long long windowStart = std::max(0LL, m_first - length + 1);
        Load(windowStart);
        SlidingExtremes extremes(length);
        for (long long i = windowStart; i < m_count; ++i) {
            Item& bar = Bar(i);
            extremes.Push(i, bar.highestPrice, bar.lowestPrice);
            // Bars before the first change only fill the window; their stored values stay as they
            // are.
            if (i < m_first)
                continue;
            if (i < length - 1) {
                bar.wrValues.erase(period);
                continue;
            }
            const double highest = extremes.Highest();
            const double lowest = extremes.Lowest();
            // With a high of 20, a low of 10 and a close of 12 this is 80. A window without range
            // gives 0 instead of a division by zero.
            const double wr = highest == lowest ? 0.0 : (highest - bar.closePrice) * 100 / (highest - lowest);
            bar.wrValues[period] = Checked(wr);
        }
    }
}

// Computes the moving averages it needs first, and so also leaves close and volume averages for
// both periods on the bars.
void VornQtKLineIndexCalculator::CalculateDMA(int shortPeriod, int longPeriod, int m)
{
    if (NothingToDo() || shortPeriod < 1 || longPeriod < 1 || m < 1)
        return;
    CalculateMovingAverage(shortPeriod, AverageCloseAndVolume);
    if (longPeriod != shortPeriod)
        CalculateMovingAverage(longPeriod, AverageCloseAndVolume);
    // Either period may be the longer one. With 10 and 50 the difference starts on bar 49, and its
    // own average over m = 10 on bar 58.
    const long long first = static_cast<long long>(std::max(shortPeriod, longPeriod)) - 1;
    Load(m_first);
    for (long long i = m_first; i < m_count; ++i) {
        Item& bar = Bar(i);
        bar.dmaDif = IndexValue();
        if (i < first)
            continue;
        const auto shortMa = bar.maValues.find(shortPeriod);
        const auto longMa = bar.maValues.find(longPeriod);
        if (shortMa != bar.maValues.end() && longMa != bar.maValues.end() && shortMa->second.valid
            && longMa->second.valid)
            bar.dmaDif = Checked(shortMa->second.value - longMa->second.value);
    }
    // Has to come last, as it averages the differences stored by the loop above.
    CalculateMovingAverage(m, AverageDMADIF);
}

void VornQtKLineIndexCalculator::CalculateDMI(int n, int m)
{
    if (NothingToDo() || n < 1 || m < 1)
        return;
    // Over the whole series, so a bar's values do not depend on what is in view. Bar 0 has no
    // previous bar and takes part in no window.
    const long long length = n;
    // Measuring from the previous close as well makes a price gap count: after a close of 10, a
    // high of 15 and a low of 13 give a range of 5, not 2.
    auto trueRange = [this](long long i) {
        if (i < 1)
            return Term {};
        const Item& bar = Bar(i);
        const double previousClose = Bar(i - 1).closePrice;
        return Term {true,
                     std::max(std::max(std::fabs(bar.highestPrice - previousClose), bar.highestPrice - bar.lowestPrice),
                              std::fabs(bar.lowestPrice - previousClose))};
    };
    // Only the larger of the two moves counts: 3 up and 1 down gives 3 here and 0 in minusDm.
    // Equal moves give 0 in both.
    auto plusDm = [this](long long i) {
        if (i < 1)
            return Term {};
        const double up = Bar(i).highestPrice - Bar(i - 1).highestPrice;
        const double down = Bar(i - 1).lowestPrice - Bar(i).lowestPrice;
        return Term {true, up > 0 && up > down ? up : 0.0};
    };
    auto minusDm = [this](long long i) {
        if (i < 1)
            return Term {};
        const double up = Bar(i).highestPrice - Bar(i - 1).highestPrice;
        const double down = Bar(i - 1).lowestPrice - Bar(i).lowestPrice;
        return Term {true, down > 0 && down > up ? down : 0.0};
    };
    // The three windows have the same length and move in step, so one anchor and one Load serve
    // them all.
    const long long start = VornQtKLineSlidingWindow<decltype(trueRange)>::AnchorAtOrBefore(m_first, length);
    Load(start - length);
    VornQtKLineSlidingWindow<decltype(trueRange)> ranges(length, m_count, trueRange);
    VornQtKLineSlidingWindow<decltype(plusDm)> pluses(length, m_count, plusDm);
    VornQtKLineSlidingWindow<decltype(minusDm)> minuses(length, m_count, minusDm);
    for (long long i = start; i < m_count; ++i) {
        ranges.MoveTo(i);
        pluses.MoveTo(i);
        minuses.MoveTo(i);
        if (i < m_first)
            continue;
        Item& bar = Bar(i);
        bar.dmiTrueRange = trueRange(i).value;
        bar.dmiPlusDm = plusDm(i).value;
        bar.dmiMinusDm = minusDm(i).value;
        // Cleared first, so a bar that leaves the loop early keeps no value from an earlier run.
        bar.dmiPdi = bar.dmiMdi = bar.dmiDx = IndexValue();
        const double rangeSum = ranges.Sum();
        // Without any range in the window (a flat stretch) there is no direction to measure.
        if (!ranges.Full() || rangeSum == 0 || !std::isfinite(rangeSum))
            continue;
        // Sums of 50 and 30 over a range sum of 200 give 25 and 15, and a DX of 10 / 40 * 100 =
        // 25. If both are 0, DX would divide by zero and stays not valid.
        const double pdi = pluses.Sum() * 100 / rangeSum;
        const double mdi = minuses.Sum() * 100 / rangeSum;
        bar.dmiPdi = Checked(pdi);
        bar.dmiMdi = Checked(mdi);
        if (pdi + mdi != 0)
            bar.dmiDx = Checked(std::fabs(mdi - pdi) / (mdi + pdi) * 100);
    }
    // The ADX needs the DX of the loop above, and the ADXR below needs the ADX. With n = 14 and m
    // = 6 they start on bars 14, 19 and 25 at the earliest.
    CalculateMovingAverage(m, AverageDMIDX);
    const long long lag = m;
    // The ADXR reads the ADX of the bar m places back, which has to be loaded as well.
    Load(m_first - lag);
    for (long long i = m_first; i < m_count; ++i) {
        Item& bar = Bar(i);
        bar.dmiAdxr = IndexValue();
        if (i >= lag && bar.dmiAdx.valid && Bar(i - lag).dmiAdx.valid)
            bar.dmiAdxr = Checked((bar.dmiAdx.value + Bar(i - lag).dmiAdx.value) * 0.5);
    }
}

// Gives the percentage of bars in the window that closed above the bar before: 9 of 12 make 75. An
// unchanged close counts as no rise. Bar 0 has nothing to compare with, so the first value is on
// bar n.
void VornQtKLineIndexCalculator::CalculatePSY(int n)
{
    if (NothingToDo() || n < 1)
        return;
    const long long length = n;
    Slide(
        length, m_first,
        [this](long long i) {
            if (i < 1)
                return Term {};
            return Term {true, Bar(i).closePrice > Bar(i - 1).closePrice ? 1.0 : 0.0};
        },
        [this, length](long long i, const auto& window) {
            Bar(i).psy = window.Full() ? Checked(window.Sum() / static_cast<double>(length) * 100) : IndexValue();
        });
}

void VornQtKLineIndexCalculator::CalculateCR(int n, int m1, int m2, int m3)
{
    if (NothingToDo() || n < 1 || m1 < 1 || m2 < 1 || m3 < 1)
        return;
    // Must be set before the averages at the end, which use it to find their first window.
    m_crPeriod = n;
    const long long length = n;
    // Against the typical price of the bar before.
    auto middle = [this](long long i) {
        // Reads the bar before, so it may only be called for bar 1 and later; both terms test the
        // index before they call it.
        const Item& previous = Bar(i - 1);
        return (previous.highestPrice + previous.lowestPrice + previous.closePrice) / 3;
    };
    // After a bar with a typical price of 10, a high of 13 and a low of 8 add 3 to the rises and 2
    // to the falls. A bar entirely on one side of that price adds 0 to the other sum instead of a
    // negative amount.
    auto upTerm = [this, middle](long long i) {
        return i < 1 ? Term {} : Term {true, std::max(0.0, Bar(i).highestPrice - middle(i))};
    };
    auto downTerm = [this, middle](long long i) {
        return i < 1 ? Term {} : Term {true, std::max(0.0, middle(i) - Bar(i).lowestPrice)};
    };
    const long long start = VornQtKLineSlidingWindow<decltype(upTerm)>::AnchorAtOrBefore(m_first, length);
    Load(start - length);
    VornQtKLineSlidingWindow<decltype(upTerm)> ups(length, m_count, upTerm);
    VornQtKLineSlidingWindow<decltype(downTerm)> downs(length, m_count, downTerm);
    for (long long i = start; i < m_count; ++i) {
        ups.MoveTo(i);
        downs.MoveTo(i);
        if (i < m_first)
            continue;
        const double downSum = downs.Sum();
        // The lower limit keeps a sum of almost nothing from producing a huge ratio.
        Bar(i).cr = downs.Full() && downSum >= 0.0001 ? Checked(ups.Sum() / downSum * 100) : IndexValue();
    }
    // These read the CR values that the loop has just stored, so they have to follow it.
    CalculateMovingAverage(m1, AverageCR1);
    CalculateMovingAverage(m2, AverageCR2);
    CalculateMovingAverage(m3, AverageCR3);
}

// AR sets the distance from open to high against that from open to low, and BR does the same from
// the previous close. Only BR depends on the bar before, so with n = 26 AR can start on bar 25 and
// BR on bar 26.
void VornQtKLineIndexCalculator::CalculateARBR(int n)
{
    if (NothingToDo() || n < 1)
        return;
    const long long length = n;
    auto rise = [this](long long i) { return Term {true, Bar(i).highestPrice - Bar(i).openPrice}; };
    auto fall = [this](long long i) { return Term {true, Bar(i).openPrice - Bar(i).lowestPrice}; };
    auto bullish = [this](long long i) {
        return i < 1 ? Term {} : Term {true, std::max(Bar(i).highestPrice - Bar(i - 1).closePrice, 0.0)};
    };
    auto bearish = [this](long long i) {
        return i < 1 ? Term {} : Term {true, std::max(Bar(i - 1).closePrice - Bar(i).lowestPrice, 0.0)};
    };
    // All four windows share one length, so the anchor found for the first one fits the others.
    const long long start = VornQtKLineSlidingWindow<decltype(rise)>::AnchorAtOrBefore(m_first, length);
    Load(start - length);
    VornQtKLineSlidingWindow<decltype(rise)> rises(length, m_count, rise);
    VornQtKLineSlidingWindow<decltype(fall)> falls(length, m_count, fall);
    VornQtKLineSlidingWindow<decltype(bullish)> bullishes(length, m_count, bullish);
    VornQtKLineSlidingWindow<decltype(bearish)> bearishes(length, m_count, bearish);
    for (long long i = start; i < m_count; ++i) {
        rises.MoveTo(i);
        falls.MoveTo(i);
        bullishes.MoveTo(i);
        bearishes.MoveTo(i);
        if (i < m_first)
            continue;
        Item& bar = Bar(i);
        const double fallSum = falls.Sum();
        bar.ar = falls.Full() && fallSum >= 0.0001 ? Checked(rises.Sum() / fallSum * 100) : IndexValue();
        const double bearishSum = bearishes.Sum();
        bar.br = bearishes.Full() && bearishSum >= 0.0001 ? Checked(bullishes.Sum() / bearishSum * 100) : IndexValue();
    }
}

void VornQtKLineIndexCalculator::CalculateCCI(int n)
{
    if (NothingToDo() || n < 1)
        return;
    // The order is fixed: the second pass measures deviations from the averages that the first one
    // stores. Averages of bars before the first change are reused, so they must come from the same
    // n.
    CalculateMovingAverage(n, AverageTypicalPrice);
    CalculateMovingAverage(n, AverageCCIDeviation);
}

// Gives the distance of the close from its average in percent: 105 against an average of 100 is 5.
// An average of 0 stores a value that is not valid instead of dividing by it.
void VornQtKLineIndexCalculator::CalculateBIAS(std::list<int> periods)
{
    if (NothingToDo())
        return;
    for (int period : periods) {
        if (period < 1)
            continue;
        const long long length = period;
        Slide(
            length, m_first, [this](long long i) { return Term {true, Bar(i).closePrice}; },
            [this, length, period](long long i, const auto& window) {
                Item& bar = Bar(i);
                if (i < length - 1) {
                    bar.biasValues.erase(period);
                    return;
                }
                const double average = window.Mean(static_cast<double>(length));
                bar.biasValues[period] =
                    average == 0 ? IndexValue() : Checked((bar.closePrice - average) / average * 100);
            });
    }
}

// Smooths the close three times and stores the percentage change of the third result, then
// averages that as TRMA. The three stages are kept on the bars so that an update can go on from
// them.
void VornQtKLineIndexCalculator::CalculateTRIX(int n, int m)
{
    if (NothingToDo() || n < 1 || m < 1)
        return;
    const long long length = n;
    const double k = n;
    double e1 = 0;
    double e2 = 0;
    double e3 = 0;
    long long from = m_first;
    // Smoothed closes exist from bar n - 1 on, so the bar before the first change has them only
    // from here; otherwise the seed is worked out again.
    if (m_first >= length) {
        // Goes on from the smoothed closes of the bar before.
        Load(m_first - 1);
        const Item& previous = Bar(m_first - 1);
        e1 = previous.trixEma1;
        e2 = previous.trixEma2;
        e3 = previous.trixEma3;
    } else {
        Load(0);
        for (long long i = m_first; i < std::min(length - 1, m_count); ++i) {
            Item& bar = Bar(i);
            bar.trixEma1 = bar.trixEma2 = bar.trixEma3 = 0;
            bar.trix = IndexValue();
        }
        if (length - 1 >= m_count) {
            // Too few bars for a seed: the smoothing loop has nothing to run over, but the TRMA
            // pass still follows and updates its field.
            from = m_count;
        } else {
            // All three start from the average close of the first N bars; that bar gets no TRIX.
            auto close = [this](long long i) { return Term {true, Bar(i).closePrice}; };
            VornQtKLineSlidingWindow<decltype(close)> seedWindow(length, m_count, close);
            seedWindow.MoveTo(length - 1);
            e1 = e2 = e3 = seedWindow.Mean(k);
            Item& seedBar = Bar(length - 1);
            seedBar.trixEma1 = seedBar.trixEma2 = seedBar.trixEma3 = e1;
            seedBar.trix = IndexValue();
            // The seed bar is already written, so smoothing begins on the bar after it.
            from = length;
        }
    }
    for (long long i = from; i < m_count; ++i) {
        Item& bar = Bar(i);
        // Kept before e3 is overwritten, as the change is measured from it: going from 50 to 51
        // gives a TRIX of 2.
        const double previous = e3;
        e1 = Smooth(k, e1, bar.closePrice);
        e2 = Smooth(k, e2, e1);
        e3 = Smooth(k, e3, e2);
        bar.trixEma1 = e1;
        bar.trixEma2 = e2;
        bar.trixEma3 = e3;
        bar.trix = previous == 0 ? IndexValue() : Checked((e3 - previous) / previous * 100);
    }
    const long long trmaLength = m;
    // Waits for m valid TRIX values: with n = 12 and m = 9 TRIX can start on bar 12 and TRMA on
    // bar 20.
    Slide(
        trmaLength, m_first, [this](long long i) { return Term {Bar(i).trix.valid, Bar(i).trix.value}; },
        [this, trmaLength](long long i, const auto& window) {
            Bar(i).trma = window.Full() ? Checked(window.Mean(static_cast<double>(trmaLength))) : IndexValue();
        });
}
