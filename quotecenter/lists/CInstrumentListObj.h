#pragma once

#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QObject>

// A GUI list's line to the instrument-list manager: the list connects Signal_Instrument_Update,
// hands the object with a list type to CInstrumentListCenter::ReqInstrumentList and is told
// each time that type's list is filled or changes; it then reads the list from the manager.
// The creating list owns the object; the manager forgets it when it is destroyed.
class KESTQUOTECENTER_EXPORT CInstrumentListObj : public QObject
{
    Q_OBJECT
public:
    CInstrumentListObj();
    ~CInstrumentListObj() override;

    void SendInstrumentList(Market::EMarketType type);
    void SendAddOptional(const instrument_key& key);
    void SendDelOptional(const instrument_key& key);

Q_SIGNALS:
    void Signal_Instrument_Update(Market::EMarketType type);
    void Signal_Add_Optional_Instrument(const instrument_key& key);
    void Signal_Del_Optional_Instrument(const instrument_key& key);
};
