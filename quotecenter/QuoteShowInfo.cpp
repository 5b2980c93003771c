/*
 * Defines the construction, copying and destruction of the seven display records, all defaulted
 * member by member. Since the classes declare copy operations and destructors but no moves, the
 * compiler supplies no move operations: std::move on a record copies it. A new value member is
 * copied without a change here.
 */
#include "QuoteShowInfo.h"

// Out of line, so that the records' special members are part of the library's interface.

CStaticShowInfo::CStaticShowInfo() = default;
CStaticShowInfo::CStaticShowInfo(const CStaticShowInfo& other) = default;
CStaticShowInfo& CStaticShowInfo::operator=(const CStaticShowInfo& other) = default;
CStaticShowInfo::~CStaticShowInfo() = default;

CStatisticsShowInfo::CStatisticsShowInfo() = default;
CStatisticsShowInfo::CStatisticsShowInfo(const CStatisticsShowInfo& other) = default;
CStatisticsShowInfo& CStatisticsShowInfo::operator=(const CStatisticsShowInfo& other) = default;
CStatisticsShowInfo::~CStatisticsShowInfo() = default;

// A new record has no bit of m_itemSourceKnown set, so none of its stored source numbers counts as
// valid yet.
CDynaShowInfo::CDynaShowInfo() = default;
// Takes the source numbers, known bits and palette along with the texts, so the copy's bookkeeping
// still matches its items.
CDynaShowInfo::CDynaShowInfo(const CDynaShowInfo& other) = default;
CDynaShowInfo& CDynaShowInfo::operator=(const CDynaShowInfo& other) = default;
CDynaShowInfo::~CDynaShowInfo() = default;

CMMPShowInfo::CMMPShowInfo() = default;
CMMPShowInfo::CMMPShowInfo(const CMMPShowInfo& other) = default;
CMMPShowInfo& CMMPShowInfo::operator=(const CMMPShowInfo& other) = default;
CMMPShowInfo::~CMMPShowInfo() = default;

CTickShowInfo::CTickShowInfo() = default;
CTickShowInfo::CTickShowInfo(const CTickShowInfo& other) = default;
CTickShowInfo& CTickShowInfo::operator=(const CTickShowInfo& other) = default;
CTickShowInfo::~CTickShowInfo() = default;

CInstrumentStatusShowInfo::CInstrumentStatusShowInfo() = default;
CInstrumentStatusShowInfo::CInstrumentStatusShowInfo(const CInstrumentStatusShowInfo& other) = default;
CInstrumentStatusShowInfo& CInstrumentStatusShowInfo::operator=(const CInstrumentStatusShowInfo& other) = default;
CInstrumentStatusShowInfo::~CInstrumentStatusShowInfo() = default;

CStockShowInfo::CStockShowInfo() = default;
CStockShowInfo::CStockShowInfo(const CStockShowInfo& other) = default;
CStockShowInfo& CStockShowInfo::operator=(const CStockShowInfo& other) = default;
CStockShowInfo::~CStockShowInfo() = default;
