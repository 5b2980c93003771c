#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// One bar's input to a sliding window; a missing input counts as nothing.
struct VornQtKLineWindowTerm
{
    bool present = false;
    double value = 0;
};

// The running sum of a per-bar input over the last `length` bars (fewer at the start of the
// series), for the indicator computations.
//
// The sum is rebuilt from the window's terms whenever the window's end is a multiple of the
// length, so its value at a bar depends only on the terms and never on where a walk began: a
// walk may start at any such anchor and reproduce a walk from the first bar exactly. This also
// keeps rounding from piling up over long series, at the cost of one extra addition per bar.
//
// Running sums leave rounding residue where the exact sum is zero, which would defeat the
// zero-denominator guards of the indicators. So a window without a non-zero term sums to exactly
// 0, a window whose terms are all present and equal has that term as its mean, and a window
// holding a non-finite term sums to NaN only until that term has left it.
//
// Input is a callable long long -> VornQtKLineWindowTerm.
template <class Input>
class VornQtKLineSlidingWindow
{
public:
    // `count` is the number of bars of the series; no window holds more.
    VornQtKLineSlidingWindow(long long length, long long count, Input input)
        : m_length(length), m_input(input), m_ring(static_cast<size_t>(std::max(1LL, std::min(length, count))))
    {
    }

    static long long AnchorAtOrBefore(long long index, long long length) { return index - index % length; }

    // Moves the window to end at `end`: one bar on from the previous end, or any anchor.
    void MoveTo(long long end)
    {
        const bool next = m_end >= 0 && end == m_end + 1;
        if (!next || end % m_length == 0) {
            if (!next) {
                for (long long i = std::max(0LL, end - m_length + 1); i <= end; ++i)
                    Slot(i) = m_input(i);
            } else {
                Slot(end) = m_input(end);
            }
            m_end = end;
            Rebuild();
            return;
        }
        const VornQtKLineWindowTerm entering = m_input(end);
        const long long leavingIndex = end - m_length;
        if (leavingIndex >= 0) {
            // The ring is exactly one window long here: the leaving term sits in the slot the
            // entering one takes.
            const VornQtKLineWindowTerm leaving = Slot(leavingIndex);
            Remove(leaving);
            if (Differ(leaving, Slot(leavingIndex + 1)))
                --m_changes;
        }
        if (Differ(Slot(end - 1), entering))
            ++m_changes;
        Slot(end) = entering;
        m_end = end;
        Add(entering);
    }

    long long Size() const { return std::min(m_length, m_end + 1); }
    long long Present() const { return m_present; }
    // Every one of `length` bars has an input.
    bool Full() const { return m_present == m_length; }

    double Sum() const
    {
        if (m_nonFinite > 0)
            return std::numeric_limits<double>::quiet_NaN();
        return m_nonZero == 0 ? 0.0 : m_sum;
    }

    double Mean(double divisor) const
    {
        if (m_nonFinite > 0)
            return std::numeric_limits<double>::quiet_NaN();
        if (m_changes == 0 && m_present == Size() && divisor == static_cast<double>(Size()))
            return Slot(m_end).value;
        return Sum() / divisor;
    }

private:
    static bool Differ(const VornQtKLineWindowTerm& a, const VornQtKLineWindowTerm& b)
    {
        return a.present != b.present || (a.present && !(a.value == b.value));
    }

    VornQtKLineWindowTerm& Slot(long long index) { return m_ring[static_cast<size_t>(index) % m_ring.size()]; }
    const VornQtKLineWindowTerm& Slot(long long index) const
    {
        return m_ring[static_cast<size_t>(index) % m_ring.size()];
    }

    void Add(const VornQtKLineWindowTerm& term)
    {
        if (!term.present)
            return;
        ++m_present;
        if (!std::isfinite(term.value)) {
            ++m_nonFinite; // kept out of the sum, which is whole again once the term has left
            return;
        }
        m_sum += term.value;
        if (term.value != 0)
            ++m_nonZero;
    }

    void Remove(const VornQtKLineWindowTerm& term)
    {
        if (!term.present)
            return;
        --m_present;
        if (!std::isfinite(term.value)) {
            --m_nonFinite;
            return;
        }
        m_sum -= term.value;
        if (term.value != 0)
            --m_nonZero;
    }

    // Sums the window's terms afresh, oldest first.
    void Rebuild()
    {
        m_sum = 0;
        m_present = m_nonZero = m_nonFinite = m_changes = 0;
        const long long first = std::max(0LL, m_end - m_length + 1);
        for (long long i = first; i <= m_end; ++i) {
            Add(Slot(i));
            if (i > first && Differ(Slot(i - 1), Slot(i)))
                ++m_changes;
        }
    }

    long long m_length;
    Input m_input;
    std::vector<VornQtKLineWindowTerm> m_ring;
    long long m_end = -1;
    double m_sum = 0;
    long long m_present = 0;
    long long m_nonZero = 0;
    long long m_nonFinite = 0;
    long long m_changes = 0; // neighbouring terms inside the window that differ
};
