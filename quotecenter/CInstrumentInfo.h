#pragma once

#include "CRspStockDetail.h"
#include "QuoteShowInfo.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "kestquotecenter_export.h"

#include <vector>

namespace Tavrel::DataModuleQt {
class VornQtDataModuleQuoteResponseDyna;
class VornQtDataModuleQuoteResponseInstStatus;
class VornQtDataModuleQuoteResponseLevel2;
class VornQtDataModuleQuoteResponseMMP;
class VornQtDataModuleQuoteResponseStatic;
class VornQtDataModuleQuoteResponseStatistics;
class VornQtDataModuleQuoteResponseTick;
} // namespace Tavrel::DataModuleQt

// Everything the quote center keeps of one instrument: the last content of every quote
// kind, held in the display record of the kind, and whether that kind has arrived yet.
// An update copies from the reply (the reply may go away afterwards) and leaves the
// display items to CShowInfoBuilder. A reply without content changes nothing.
class KESTQUOTECENTER_EXPORT CInstrumentInfo
{
public:
    CInstrumentInfo();
    CInstrumentInfo(const CInstrumentInfo& other);
    CInstrumentInfo& operator=(const CInstrumentInfo& other);
    ~CInstrumentInfo();

    // The first content of the reply, and the kind's flag.
    void UpdateStatic(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatic* reply);
    void UpdateStatistics(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatistics* reply);
    void UpdateDyna(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna* reply);
    void UpdatePreDyna(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna* reply);
    void UpdatePostDyna(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna* reply);
    // Also sets the status text, its colour and the trading phase.
    void UpdateStatus(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstStatus* reply);

    // The reply's rows replace the record's: all ticks of the reply (oldest first), the
    // levels of the reply's first book. The level-2 book has no flag.
    void UpdateTick(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseTick* reply);
    void UpdateMMP(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMMP* reply);
    void UpdateMMPLevel2(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseLevel2* reply);

    void UpdateStockDetail(const CRspStockDetail::StStockDetail& detail);

    // Empties the tick rows; the tick flag stays set.
    void ClearTick();

    // Shares per lot of static content; the mainland exchanges trade in lots of 100.
    static double LotSizeOf(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStaticContent& content);

    CDynaShowInfo m_dyna;
    CDynaShowInfo m_preDyna;
    CDynaShowInfo m_postDyna;
    CTickShowInfo m_tick;
    CMMPShowInfo m_mmp;
    CMMPShowInfo m_mmpLevel2;
    CStaticShowInfo m_static;
    CStatisticsShowInfo m_statistics;
    std::vector<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLineContent> m_klines;
    CInstrumentStatusShowInfo m_status;
    CStockShowInfo m_stockDetail;

    bool m_hasTick = false;
    bool m_hasMMP = false;
    bool m_hasStatic = false;
    bool m_hasStatistics = false;
    bool m_hasPreDyna = false;
    bool m_hasPostDyna = false;
    bool m_hasDyna = false;
    bool m_hasStockDetail = false;
    bool m_hasStatus = false;
    // LotSizeOf the static content, kept by UpdateStatic: every snapshot push needs it.
    double m_lotSize = 0.0;
};
