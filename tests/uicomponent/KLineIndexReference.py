#!/usr/bin/env python3
"""Reference values of the fifteen K-line indicators, for the calculator's tests.

Written from the indicator formulas, independently of the C++ code, in exact rational arithmetic:
every price is taken as the exact value of the double it parses to, and every sum, average and
ratio is a Fraction, so that a zero denominator is exactly zero. Windows are summed afresh at
every bar. Only BOLL's square root is taken in floating point.

The formulas, with the warm-up and guard rules:
- MA/VOL: mean of the last N closes / volumes from bar N-1; no entry before.
- BOLL: average of N closes from N-1; residual (C - average)^2 of every bar with an average;
  deviation = sqrt(mean of the residuals in the last N bars); bands = average +- P * deviation,
  only once all N of those bars have a residual (from 2N-2).
- MACD: short = long = C0 at bar 0, then ((k-1) * previous + 2 * input) / (k+1); DIF = short - long;
  DEA likewise over DIF with M; MACD = 2 * (DIF - DEA); all valid from bar 0.
- RSI: bar 0 measured against its own open, then Wilder's smoothing with N; 100 when the smoothed
  absolute change is 0; valid from N-1 (an invalid entry before); periods below 1: averages 0, 100.
- KDJ: RSV over the last N bars (shorter at the start), exactly 1 on a window without range;
  K and D start from 50; J = 3K - 2D.
- WR: (highest - C) * 100 / (highest - lowest) over N bars from N-1, 0 on a window without range.
- DMA: MA(S) - MA(L) from max(S, L) - 1; DIFMA = mean of the last M DIFs once all M are valid.
- DMI: true range and directional movements from bar 1, summed over the last N bars from bar N;
  no values where the true range sums to 0, no DX where PDI + MDI is 0; ADX = mean of the last M
  DXs once all M are valid; ADXR = (ADX + ADX M bars earlier) / 2 where both are valid.
- PSY: share of the last N bars closing above the bar before, from bar N.
- CR: sums over the last N bars of H - MID and MID - L (MID the previous bar's typical price,
  both floored at 0), from bar N, not valid while the second sum is below 0.0001; the k-th average
  of bar j is the mean of the Mk CRs ending shift_k = trunc(Mk / 2.5 + 1) bars before j, where that
  window is all valid and ends after bar N + Mk - 1.
- ARBR: AR = sum(H - O) / sum(O - L) over N bars from N-1; BR = sum max(H - C', 0) / sum
  max(C' - L, 0) over N bars from N; not valid while the denominator is below 0.0001.
- CCI: typical price (L + H + C) / 3, its mean over the last N bars (the bars so far at the start);
  mean deviation of the last N bars, each against its own mean; CCI from N-1, not where it is 0.
- BIAS: (C - MA) / MA * 100 from N-1, not valid where MA is 0; no entry before.
- TRIX: three smoothings with N started at bar N-1 from the mean of the first N closes; TRIX is the
  change of the third against the bar before, in percent, from bar N, not valid after a 0; TRMA =
  mean of the last M TRIXs once all M are valid.
Periods below 1 compute nothing, except RSI's.

Usage: KLineIndexReference.py BARS.csv --ma 5,10 --vol 5 --boll 26,2 ... (see main)
Prints one line per value: name, bar index, state (valid / invalid / none) and, when valid, the
value as a double.
"""

import argparse
import csv
import math
import sys
from fractions import Fraction as F

EMPTY = ("none", None)
INVALID = ("invalid", None)


def valid(value):
    return ("valid", value)


def read_bars(path):
    bars = []
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            bars.append({key: F(float(row[name])) for key, name in
                         (("O", "open"), ("H", "high"), ("L", "low"), ("C", "close"), ("V", "volume"))})
    return bars


def window(i, n):
    return range(max(0, i - n + 1), i + 1)


def mean_of_window(series, i, n):
    return sum(series[j] for j in window(i, n)) / n


def average_of_valid(values, i, m):
    """Mean of values[i-m+1 .. i] when all of them exist, else None."""
    if i - m + 1 < 0:
        return None
    items = [values[j] for j in window(i, m)]
    if any(v is None for v in items):
        return None
    return sum(items) / m


def smooth(k, previous, value):
    return ((k - 1) * previous + 2 * value) / (k + 1)


def ma_and_vol(bars, periods):
    out = {}
    n = len(bars)
    closes = [b["C"] for b in bars]
    volumes = [b["V"] for b in bars]
    for p in periods:
        out["ma.%d" % p] = [valid(mean_of_window(closes, i, p)) if i >= p - 1 else EMPTY for i in range(n)]
        out["vol.%d" % p] = [valid(mean_of_window(volumes, i, p)) if i >= p - 1 else EMPTY for i in range(n)]
    return out


def boll(bars, n_, p):
    n = len(bars)
    closes = [b["C"] for b in bars]
    average = [mean_of_window(closes, i, n_) if i >= n_ - 1 else None for i in range(n)]
    residual = [(closes[i] - average[i]) ** 2 if average[i] is not None else None for i in range(n)]
    mid, upper, lower = [], [], []
    for i in range(n):
        if average[i] is None:
            for series in (mid, upper, lower):
                series.append(INVALID)
            continue
        terms = [residual[j] for j in window(i, n_) if residual[j] is not None]
        deviation = math.sqrt(sum(terms) / len(terms))
        mid.append(valid(average[i]))
        if len(terms) < n_:
            upper.append(INVALID)
            lower.append(INVALID)
            continue
        upper.append(valid(float(average[i]) + p * deviation))
        lower.append(valid(float(average[i]) - p * deviation))
    return {"boll.average": mid, "boll.mid": mid, "boll.upper": upper, "boll.lower": lower}


def macd(bars, s, l, m):
    diff, dea, bar = [], [], []
    short = long_ = bars[0]["C"]
    d = F(0)
    for i, b in enumerate(bars):
        dif = F(0)
        if i > 0:
            short = smooth(s, short, b["C"])
            long_ = smooth(l, long_, b["C"])
            dif = short - long_
            d = smooth(m, d, dif)
        diff.append(valid(dif))
        dea.append(valid(d))
        bar.append(valid(2 * (dif - d)))
    return {"macd.diff": diff, "macd.dea": dea, "macd": bar}


def rsi(bars, periods):
    out = {}
    for p in periods:
        values = []
        up = absolute = F(0)
        for i, b in enumerate(bars):
            if p < 1:
                up = absolute = F(0)
            elif i == 0:
                change = b["C"] - b["O"]
                up, absolute = max(change, 0), abs(change)
            else:
                change = b["C"] - bars[i - 1]["C"]
                up = ((p - 1) * up + max(change, 0)) / p
                absolute = ((p - 1) * absolute + abs(change)) / p
            value = F(100) if absolute == 0 else up / absolute * 100
            values.append(valid(value) if i >= p - 1 else INVALID)
        out["rsi.%d" % p] = values
    return out


def highest_lowest(bars, i, n):
    return (max(bars[j]["H"] for j in window(i, n)), min(bars[j]["L"] for j in window(i, n)))


def kdj(bars, n_, m1, m2):
    ks, ds, js = [], [], []
    k = d = F(50)
    for i, b in enumerate(bars):
        hh, ll = highest_lowest(bars, i, n_)
        rsv = F(1) if hh == ll else (b["C"] - ll) / (hh - ll) * 100
        k = F(m1 - 1, m1) * k + F(1, m1) * rsv
        d = F(m2 - 1, m2) * d + F(1, m2) * k
        ks.append(valid(k))
        ds.append(valid(d))
        js.append(valid(3 * k - 2 * d))
    return {"kdj.k": ks, "kdj.d": ds, "kdj.j": js}


def wr(bars, periods):
    out = {}
    for p in periods:
        values = []
        for i, b in enumerate(bars):
            if i < p - 1:
                values.append(EMPTY)
                continue
            hh, ll = highest_lowest(bars, i, p)
            values.append(valid(F(0) if hh == ll else (hh - b["C"]) * 100 / (hh - ll)))
        out["wr.%d" % p] = values
    return out


def dma(bars, s, l, m):
    n = len(bars)
    closes = [b["C"] for b in bars]
    dif = [mean_of_window(closes, i, s) - mean_of_window(closes, i, l) if i >= max(s, l) - 1 else None
           for i in range(n)]
    difma = [average_of_valid(dif, i, m) for i in range(n)]
    return {"dma.dif": [valid(v) if v is not None else INVALID for v in dif],
            "dma.difma": [valid(v) if v is not None else INVALID for v in difma]}


def dmi(bars, n_, m):
    n = len(bars)
    tr, plus, minus = [None] * n, [None] * n, [None] * n
    for i in range(1, n):
        b, prev = bars[i], bars[i - 1]
        tr[i] = max(abs(b["H"] - prev["C"]), b["H"] - b["L"], abs(b["L"] - prev["C"]))
        up, down = b["H"] - prev["H"], prev["L"] - b["L"]
        plus[i] = up if up > 0 and up > down else F(0)
        minus[i] = down if down > 0 and down > up else F(0)
    pdi, mdi, dx = [None] * n, [None] * n, [None] * n
    for i in range(n_, n):
        total = sum(tr[j] for j in window(i, n_))
        if total == 0:
            continue
        pdi[i] = sum(plus[j] for j in window(i, n_)) * 100 / total
        mdi[i] = sum(minus[j] for j in window(i, n_)) * 100 / total
        if pdi[i] + mdi[i] != 0:
            dx[i] = abs(mdi[i] - pdi[i]) / (mdi[i] + pdi[i]) * 100
    adx = [average_of_valid(dx, i, m) for i in range(n)]
    adxr = [(adx[i] + adx[i - m]) / 2 if i >= m and adx[i] is not None and adx[i - m] is not None else None
            for i in range(n)]
    show = lambda series: [valid(v) if v is not None else INVALID for v in series]
    return {"dmi.pdi": show(pdi), "dmi.mdi": show(mdi), "dmi.dx": show(dx), "dmi.adx": show(adx),
            "dmi.adxr": show(adxr)}


def psy(bars, n_):
    values = []
    for i in range(len(bars)):
        if i < n_:
            values.append(INVALID)
            continue
        ups = sum(1 for j in window(i, n_) if bars[j]["C"] > bars[j - 1]["C"])
        values.append(valid(F(ups, n_) * 100))
    return {"psy": values}


def cr(bars, n_, ms):
    n = len(bars)
    values = [None] * n
    for i in range(n_, n):
        up = down = F(0)
        for j in window(i, n_):
            prev = bars[j - 1]
            middle = (prev["H"] + prev["L"] + prev["C"]) / 3
            up += max(F(0), bars[j]["H"] - middle)
            down += max(F(0), middle - bars[j]["L"])
        if down >= F(1, 10000):
            values[i] = up / down * 100
    out = {"cr": [valid(v) if v is not None else INVALID for v in values]}
    for k, mk in enumerate(ms, 1):
        shift = int(F(mk) / F(5, 2) + 1)
        averages = []
        for j in range(n):
            i = j - shift
            average = average_of_valid(values, i, mk) if i > n_ + mk - 1 else None
            averages.append(valid(average) if average is not None else INVALID)
        out["cr.ma%d" % k] = averages
    return out


def arbr(bars, n_):
    n = len(bars)
    ar, br = [], []
    for i in range(n):
        if i < n_ - 1:
            ar.append(INVALID)
        else:
            rise = sum(bars[j]["H"] - bars[j]["O"] for j in window(i, n_))
            fall = sum(bars[j]["O"] - bars[j]["L"] for j in window(i, n_))
            ar.append(valid(rise / fall * 100) if fall >= F(1, 10000) else INVALID)
        if i < n_:
            br.append(INVALID)
        else:
            bull = sum(max(bars[j]["H"] - bars[j - 1]["C"], 0) for j in window(i, n_))
            bear = sum(max(bars[j - 1]["C"] - bars[j]["L"], 0) for j in window(i, n_))
            br.append(valid(bull / bear * 100) if bear >= F(1, 10000) else INVALID)
    return {"ar": ar, "br": br}


def cci(bars, n_):
    n = len(bars)
    typical = [(b["L"] + b["H"] + b["C"]) / 3 for b in bars]
    average = [sum(typical[j] for j in window(i, n_)) / len(window(i, n_)) for i in range(n)]
    values = []
    for i in range(n):
        if i < n_ - 1:
            values.append(INVALID)
            continue
        deviation = sum(abs(average[j] - typical[j]) for j in window(i, n_)) / n_
        values.append(valid((typical[i] - average[i]) / deviation / F(3, 200)) if deviation != 0 else INVALID)
    return {"cci.average": [valid(v) for v in average], "cci": values}


def bias(bars, periods):
    out = {}
    closes = [b["C"] for b in bars]
    for p in periods:
        values = []
        for i in range(len(bars)):
            if i < p - 1:
                values.append(EMPTY)
                continue
            average = mean_of_window(closes, i, p)
            values.append(valid((closes[i] - average) / average * 100) if average != 0 else INVALID)
        out["bias.%d" % p] = values
    return out


def trix(bars, n_, m):
    n = len(bars)
    values = [None] * n
    if n_ - 1 < n:
        e1 = e2 = e3 = sum(b["C"] for b in bars[:n_]) / n_
        for i in range(n_, n):
            previous = e3
            e1 = smooth(n_, e1, bars[i]["C"])
            e2 = smooth(n_, e2, e1)
            e3 = smooth(n_, e3, e2)
            if previous != 0:
                values[i] = (e3 - previous) / previous * 100
    trma = [average_of_valid(values, i, m) for i in range(n)]
    return {"trix": [valid(v) if v is not None else INVALID for v in values],
            "trma": [valid(v) if v is not None else INVALID for v in trma]}


def numbers(text):
    return [int(x) for x in text.split(",") if x != ""] if text else []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bars")
    for name in ("ma", "vol", "boll", "macd", "kdj", "rsi", "wr", "dma", "dmi", "psy", "cr", "arbr", "cci",
                 "bias", "trix"):
        parser.add_argument("--" + name, type=numbers, default=[])
    args = parser.parse_args()
    bars = read_bars(args.bars)

    out = {}
    # MA and VOL share their periods, and DMA adds its two.
    periods = []
    for p in args.ma + args.vol + args.dma[:2]:
        if p >= 1 and p not in periods:
            periods.append(p)
    out.update(ma_and_vol(bars, periods))
    if all(p >= 1 for p in args.boll):
        out.update(boll(bars, *args.boll))
    if all(p >= 1 for p in args.macd):
        out.update(macd(bars, *args.macd))
    out.update(rsi(bars, args.rsi))
    if all(p >= 1 for p in args.kdj):
        out.update(kdj(bars, *args.kdj))
    out.update(wr(bars, [p for p in args.wr if p >= 1]))
    if all(p >= 1 for p in args.dma):
        out.update(dma(bars, *args.dma))
    if all(p >= 1 for p in args.dmi):
        out.update(dmi(bars, *args.dmi))
    if args.psy[0] >= 1:
        out.update(psy(bars, args.psy[0]))
    if all(p >= 1 for p in args.cr):
        out.update(cr(bars, args.cr[0], args.cr[1:]))
    if args.arbr[0] >= 1:
        out.update(arbr(bars, args.arbr[0]))
    if args.cci[0] >= 1:
        out.update(cci(bars, args.cci[0]))
    out.update(bias(bars, [p for p in args.bias if p >= 1]))
    if all(p >= 1 for p in args.trix):
        out.update(trix(bars, *args.trix))

    lines = []
    for name in sorted(out):
        for i, (state, value) in enumerate(out[name]):
            lines.append("%s %d %s %s" % (name, i, state, repr(float(value)) if value is not None else "-"))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
