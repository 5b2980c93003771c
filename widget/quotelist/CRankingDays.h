#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QtGlobal>

#include <map>

// Tells when a ranking list's rows begin a new trading day, by the trading days their
// statistics show: a ranking asked for before its market's day began holds the day before's
// order, and is asked for again once a row shows a later day than it showed before, once for
// each new day. Days of 0 or less (a record without one) tell nothing.
class KESTWIDGET_EXPORT CRankingDays
{
public:
    // The row of `key` shows `day` now; true when the list is to be ranked again for it.
    bool Saw(const instrument_key& key, qint64 day);
    // Forgets the rows (their list is built anew); the day ranked again for stays.
    void ForgetRows() { m_rowDays.clear(); }

private:
    std::map<instrument_key, qint64> m_rowDays;
    qint64 m_rankedFor = 0;
};
