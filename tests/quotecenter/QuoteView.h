#pragma once

#include "CRequestObj.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace QuoteCenterTest {

// What a view connected to every quote signal of an object saw: "<signal> <exchange>",
// and a few fields of the latest records shown.
struct QuoteView
{
    using Common = VornQtQuoteDataCenterCommonInfo;

    QStringList log;
    QString dynaPrice;                // last-price text of the latest snapshot shown
    const void* dynaRecord = nullptr; // the record of the latest snapshot shown
    int tickRows = -1;
    int unsubTickRows = -1;
    QString detailName;

    void Attach(CRequestObj* o)
    {
        const auto add = [this](const char* what, const Common& c) {
            log << QStringLiteral("%1 %2").arg(QLatin1String(what), QString::fromStdString(c.exchange));
        };
        QObject::connect(o, &CRequestObj::quote_signal_static, [add](CStaticShowInfo*, const Common& c) { add("static", c); });
        QObject::connect(o, &CRequestObj::quote_signal_statistics,
                         [add](CStatisticsShowInfo*, const Common& c) { add("statistics", c); });
        QObject::connect(o, &CRequestObj::quote_signal_dyna, [this, add](CDynaShowInfo* info, const Common& c) {
            add("dyna", c);
            dynaPrice = info->m_items[CDynaShowInfo::LAST_PRICE].text;
            dynaRecord = info;
        });
        QObject::connect(o, &CRequestObj::quote_signal_predyna, [add](CDynaShowInfo*, const Common& c) { add("pre", c); });
        QObject::connect(o, &CRequestObj::quote_signal_postdyna, [add](CDynaShowInfo*, const Common& c) { add("post", c); });
        QObject::connect(o, &CRequestObj::quote_signal_mmp, [add](CMMPShowInfo*, const Common& c) { add("mmp", c); });
        QObject::connect(o, &CRequestObj::quote_signal_status,
                         [add](CInstrumentStatusShowInfo*, const Common& c) { add("status", c); });
        QObject::connect(o, &CRequestObj::quote_signal_tick, [this, add](CTickShowInfo* info, const Common& c) {
            add("tick", c);
            tickRows = info->Count();
        });
        QObject::connect(o, &CRequestObj::Quote_signal_UnsubTick, [this, add](CTickShowInfo* info, const Common& c) {
            add("unsubtick", c);
            unsubTickRows = info->Count();
        });
        QObject::connect(o, &CRequestObj::quote_signal_mmp_level2, [add](CMMPShowInfo*, const Common& c) { add("level2", c); });
        QObject::connect(o, &CRequestObj::quote_signal_stock_detail, [this, add](CStockShowInfo* info, const Common& c) {
            add("detail", c);
            detailName = QString::fromStdString(info->m_detail.name);
        });
    }

    // What was seen since the last call, in arrival order.
    QStringList Take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }
    // The same, sorted: for objects whose subscriptions answer in no fixed order.
    QStringList TakeSorted()
    {
        QStringList taken = Take();
        taken.sort();
        return taken;
    }
};

} // namespace QuoteCenterTest
