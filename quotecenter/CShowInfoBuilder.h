#pragma once

#include "Index.h"
#include "QuoteShowInfo.h"
#include "kestquotecenter_export.h"

#include <list>

class CInstrumentInfo;

namespace Tavrel::DataModuleQt {
class VornQtDataModuleResponseQuoteContentBase;
}

// Turns the quote contents a record holds into its display items. Stateless.
//
// Rules shared by every builder: numbers are written in the C locale; prices with three
// decimals (a future's with the decimals of its price step, PriceDecimals), percents with
// two and "%"; quantities of 10,000 or more in units of "万" and
// of 100,000,000 or more in "亿"; a price, ratio or size of 0 (the protocol's "not
// given") and any non-finite number show "--". The reference price is the previous close
// of the aggregate's statistics (the previous settlement when there is no close); a price
// gets colour index 0 above it, 1 below it and 2 when equal at three decimals or when
// either is missing. Every item's colour is that of its index in the current colour mode.
class KESTQUOTECENTER_EXPORT CShowInfoBuilder
{
public:
    using ContentList = std::list<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteContentBase*>;

    static CShowInfoBuilder* GetInstance();

    // The real-time snapshot. Change and change percent are taken against the reference
    // price; the amount per lot uses the static data's lot size.
    void BuildDyna(CDynaShowInfo* record, const CInstrumentInfo* info) const;
    // A pre-market or after-hours snapshot: as BuildDyna, except that it is measured against
    // the regular session's last price (the last regular close) when there is one.
    void BuildExtDyna(CDynaShowInfo* record, const CInstrumentInfo* info) const;
    void BuildStatic(CStaticShowInfo* record, const CInstrumentInfo* info) const;
    void BuildStatistics(CStatisticsShowInfo* record, const CInstrumentInfo* info) const;
    void BuildMMP(CMMPShowInfo* record, const CInstrumentInfo* info) const;
    void BuildMMPLevel2(CMMPShowInfo* record, const CInstrumentInfo* info) const;
    // Ticks: the rows of contents (tick contents, any order) replace the record's rows,
    // oldest first; with no contents the record's own rows are built. So a fresh record
    // gets the ticks of a one-shot reply. Times read on the clock of the exchange's market.
    void BuildTick(CTickShowInfo* record, const CInstrumentInfo* info, const ContentList& contents,
                   const QString& exchange) const;
    // The stock-detail items: the reply's texts as sent, "--" for an empty one.
    void BuildStockDetail(CStockShowInfo* record, const CInstrumentInfo* info) const;
    // A world index: last price and change with three decimals, change rate with two and
    // "%", as the service sent them (not measured against a reference); colour index 0
    // when the index is up, 1 when down, 2 otherwise. The record's other items stay.
    void BuildIndexDyna(CDynaShowInfo* record, Index::StIndex index) const;

    CShowInfoBuilder(const CShowInfoBuilder&) = delete;
    CShowInfoBuilder& operator=(const CShowInfoBuilder&) = delete;

private:
    CShowInfoBuilder() = default;

    void BuildSnapshot(CDynaShowInfo* record, const CInstrumentInfo* info, double reference) const;
    void BuildBook(CMMPShowInfo* record, const CInstrumentInfo* info) const;
};
