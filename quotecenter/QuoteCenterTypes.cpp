/*
 * Makes the quote center's types known to Qt's meta-type system, once per process, as the
 * application object is created or at an earlier explicit call. It also holds the instrument key's
 * constructor.
 */
#include "QuoteCenterTypes.h"

#include "QuoteShowInfo.h"

#include <QCoreApplication>

#include <mutex>

namespace QUOTECENTER {

// The texts are taken by value and moved on, so temporaries are not copied.
instrument_key::instrument_key(QString exchange, QString code, QString name)
    : exchange(std::move(exchange))
    , code(std::move(code))
    , name(std::move(name))
{
}

} // namespace QUOTECENTER

void QuoteCenterRegisterMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<QUOTECENTER::instrument_key>();
        // The line above registers the type under its declared, qualified name; this one adds the
        // unqualified spelling, so a lookup by either text finds the type.
        qRegisterMetaType<QUOTECENTER::instrument_key>("instrument_key");
        qRegisterMetaType<std::vector<QUOTECENTER::instrument_key>>("std::vector<instrument_key>");
        qRegisterMetaType<QUOTECENTER::EStatusIndexType>();
        qRegisterMetaType<QUOTECENTER::EStatusIndexType>("EStatusIndexType");
        qRegisterMetaType<EInstrumentType>();
        qRegisterMetaType<EBidding>();
        qRegisterMetaType<Market::EMarketType>();
        qRegisterMetaType<tagQuoteShowInfo>();
        // These are pointer types, so a queued connection copies just the address, not the record
        // behind it.
        qRegisterMetaType<CStaticShowInfo*>("CStaticShowInfo*");
        qRegisterMetaType<CStatisticsShowInfo*>("CStatisticsShowInfo*");
        qRegisterMetaType<CDynaShowInfo*>("CDynaShowInfo*");
        qRegisterMetaType<CMMPShowInfo*>("CMMPShowInfo*");
        qRegisterMetaType<CTickShowInfo*>("CTickShowInfo*");
        qRegisterMetaType<CInstrumentStatusShowInfo*>("CInstrumentStatusShowInfo*");
        qRegisterMetaType<CStockShowInfo*>("CStockShowInfo*");
    });
}

Q_COREAPP_STARTUP_FUNCTION(QuoteCenterRegisterMetaTypes)
