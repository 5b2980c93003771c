/*
 * Reports each later day once: days 5, 6, 6 of one key return false, true, false, and another key
 * then going from 5 to 6 returns false.
 */
#include "CRankingDays.h"

bool CRankingDays::Saw(const instrument_key& key, qint64 day)
{
    if (day <= 0)
        return false;
    qint64& shown = m_rowDays[key];
    const bool begun = shown != 0 && day > shown;
    shown = qMax(shown, day);
    if (!begun || day <= m_rankedFor)
        return false;
    m_rankedFor = day;
    return true;
}
