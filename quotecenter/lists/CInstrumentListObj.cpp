/*
 * Relays three calls as Qt signals, so code holding only an object pointer can notify whatever is
 * connected to it; it keeps no state.
 */
#include "CInstrumentListObj.h"

CInstrumentListObj::CInstrumentListObj() : QObject(nullptr) {}

CInstrumentListObj::~CInstrumentListObj() = default;

void CInstrumentListObj::SendInstrumentList(Market::EMarketType type)
{
    emit Signal_Instrument_Update(type);
}

void CInstrumentListObj::SendAddOptional(const instrument_key& key)
{
    emit Signal_Add_Optional_Instrument(key);
}

void CInstrumentListObj::SendDelOptional(const instrument_key& key)
{
    emit Signal_Del_Optional_Instrument(key);
}
