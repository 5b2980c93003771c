/*
 * Turns a reply's mixed contents into tick rows by selecting, copying and then sorting them. Only
 * the raw values are filled; the display items for price, volume and time keep their defaults.
 */
#include "TickRows.h"

#include "VornQtDataModuleQuoteResponseTick.h"

#include <algorithm>

std::vector<CTickShowInfo::Row> TickRowsOf(
    const std::list<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteContentBase*>& contents)
{
    std::vector<CTickShowInfo::Row> rows;
    for (const auto* base : contents) {
        const auto* tick = dynamic_cast<const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseTickContent*>(base);
        // A null entry fails the cast too and is skipped.
        if (!tick)
            continue;
        CTickShowInfo::Row row;
        row.tradingDay = tick->GetTradingDay();
        row.id = tick->GetID();
        row.timeValue = tick->GetTime();
        row.priceValue = tick->GetPrice();
        row.volumeValue = tick->GetVolume();
        row.direction = tick->GetProperty();
        rows.push_back(std::move(row));
    }
    // Each day counts its ids from 1.
    std::stable_sort(rows.begin(), rows.end(), [](const CTickShowInfo::Row& a, const CTickShowInfo::Row& b) {
        // The day decides first: id 900 of one day stays before id 1 of the next.
        return a.tradingDay != b.tradingDay ? a.tradingDay < b.tradingDay : a.id < b.id;
    });
    return rows;
}
