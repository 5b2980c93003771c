/*
 * Holds the shown instrument, the traded instrument and the US trading phase, and announces
 * changes of them by signal. A setter stores first and emits afterwards, so a slot that calls the
 * matching getter already sees the new value. The two instrument setters emit even for an
 * unchanged key, while the phase setter stays silent then. The kind sent ahead of a key comes from
 * InstrumentTypeOf, which finds the market group in the same table as GetInstrumentId.
 */
#include "CGlobalVar.h"

#include "MarketTables.h"

#include <QCoreApplication>
#include <QThread>

CGlobalVar* CGlobalVar::GetInstance()
{
    // Never destroyed: views may still disconnect from it while the process ends.
    static CGlobalVar* const instance = new CGlobalVar;
    return instance;
}

CGlobalVar::CGlobalVar()
{
    // Queued connections can carry custom argument types only once these are registered, so this
    // runs before the instance is handed out.
    QuoteCenterRegisterMetaTypes();
    // The selection state belongs to the GUI thread, whichever thread asked first.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

CGlobalVar::~CGlobalVar() = default;

void CGlobalVar::SetInstrument(const instrument_key& key)
{
    m_instrument = key;
    emit Signal_ChangeMarketEnum(InstrumentTypeOf(key));
    emit Singnal_ChangeInstrument(key);
}

const instrument_key& CGlobalVar::GetInstrument() const
{
    return m_instrument;
}

void CGlobalVar::SetCurTradeInstrument(const instrument_key& key, bool withCfd, bool isCfd)
{
    m_tradeInstrument = key;
    emit Signal_ChangeTradeMarketEnum(InstrumentTypeOf(key));
    emit Signal_Change_Trade_Instrument(key);
    // With withCfd false the value of isCfd is dropped, and receivers of this signal hear nothing
    // of the change.
    if (withCfd)
        emit Singal_PositionCfd(isCfd);
}

const instrument_key& CGlobalVar::GetCurTradeInstrument() const
{
    return m_tradeInstrument;
}

void CGlobalVar::SetPositionAction(float contractUnit, QString futureType, QString name, int quantity, double price,
                                   bool isCfd, bool isLong)
{
    emit Signal_PositionAction(contractUnit, futureType, name, quantity, price, isCfd, isLong);
}

void CGlobalVar::sendShowService()
{
    emit Signal_Show_Service();
}

QString CGlobalVar::GetInstrumentId(const QString& exchange, const QString& code) const
{
    const QString upper = exchange.toUpper();
    if (upper == QLatin1String("USSECTOR") || upper == QLatin1String("HKSECTOR"))
        return code;
    const QString group = ExchangeToMarket[upper];
    const QString suffix = ExchangeToMarketSuffix[group];
    if (suffix.isEmpty())
        return code;
    // "700" becomes "00700"; a code of five or more characters stays whole, since rightJustified
    // does not cut by default.
    const QString shown = group == QLatin1String("HKEX") ? code.rightJustified(5, QLatin1Char('0')) : code;
    return shown + QLatin1Char('.') + suffix;
}

EBidding CGlobalVar::getFieldDishState() const
{
    return m_dishState;
}

void CGlobalVar::setFieldDishState(EBidding state)
{
    if (state == m_dishState)
        return;
    m_dishState = state;
    emit Signal_ChangeDish_State();
}

EInstrumentType CGlobalVar::InstrumentTypeOf(const instrument_key& key)
{
    const QString exchange = key.exchange.toUpper();
    // Must come before the group lookup, which would class these codes by their exchange alone.
    // 000001 counts only together with SH, because the same number on another exchange is a
    // different instrument; 399001 and 399006 match whatever the exchange.
    if ((exchange == QLatin1String("SH") && key.code == QLatin1String("000001"))
        || key.code == QLatin1String("399001") || key.code == QLatin1String("399006"))
        return INSTRUMENT_OTHER;
    if (exchange == QLatin1String("USSECTOR") || exchange == QLatin1String("HKSECTOR"))
        return INSTRUMENT_SECTOR;
    const QString group = ExchangeToMarket[exchange];
    if (group == QLatin1String("US"))
        return INSTRUMENT_US;
    if (group == QLatin1String("HKEX"))
        return INSTRUMENT_HK;
    if (group == QLatin1String("SHA"))
        return INSTRUMENT_SHA;
    if (group == QLatin1String("SZA"))
        return INSTRUMENT_SZA;
    if (group == QLatin1String("FU"))
        return INSTRUMENT_FUTURES;
    return INSTRUMENT_OTHER;
}
