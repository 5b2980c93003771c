// Trading days of a ranking's rows as the quote server's statistics bring them: the input is
// a run of records, each a row (one byte) and its trading day (four bytes, any value). Whatever
// they hold, the list is ranked again only for a day later than the row showed before and
// later than every day it was ranked again for, so never twice for one day and never for a
// day of 0 or less, however the days repeat, go back or jump.
#include "CRankingDays.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRankingDays days;
    std::map<int, qint64> latest; // the latest day each row showed
    qint64 rankedFor = 0;
    QSet<qint64> ranked;
    constexpr size_t kRecord = 5;
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        const int row = data[at] % 8;
        if (data[at] == 0xFF) {
            days.ForgetRows();
            latest.clear();
            continue;
        }
        qint32 day = 0;
        std::memcpy(&day, data + at + 1, sizeof day);
        const instrument_key key(QStringLiteral("HKSE"), QString::number(row));
        const bool again = days.Saw(key, day);
        const auto before = latest.find(row);
        const bool begun = day > 0 && before != latest.end() && day > before->second;
        if (again && (!begun || day <= rankedFor || ranked.contains(day)))
            std::abort();
        if (begun && day > rankedFor && !again)
            std::abort();
        if (again) {
            rankedFor = day;
            ranked.insert(day);
        }
        if (day > 0 && (before == latest.end() || day > before->second))
            latest[row] = day;
    }
    return 0;
}
