/*
 * Turns a change of the global instrument into a list of constituents, and their quote pushes into
 * signals keyed by instrument. OnInstrumentChange empties everything and requests the list,
 * OnConstStockList rebuilds the rows when the answer arrives, and SubscribeInstrument connects a
 * request object for each key. m_current steers this path: it is set only for a sector, and both
 * the acceptance of a list and the request level depend on it.
 */
#include "CHandicapBoardListDataControl.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CRequestObj.h"

namespace {

bool IsSector(const QString& exchange)
{
    return exchange == QLatin1String("HKSECTOR") || exchange == QLatin1String("USSECTOR");
}

// The key comes from the push itself, so the receiving slots need not know which request sent it.
// It has to match the key the row was appended with, or the model finds no row.
instrument_key KeyOf(const VornQtQuoteDataCenterCommonInfo& common)
{
    return instrument_key(QString::fromStdString(common.exchange), QString::fromStdString(common.code));
}

} // namespace

CHandicapBoardListDataControl::CHandicapBoardListDataControl(QObject* parent)
    : QObject(parent)
{
    // Qt needs the type registered under this name to carry it through a queued connection.
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this,
            &CHandicapBoardListDataControl::OnInstrumentChange);
    connect(CInstrumentListCenter::GetInstance(), &CInstrumentListCenter::Signal_Const_Stock_List_Update, this,
            &CHandicapBoardListDataControl::OnConstStockList);
}

CHandicapBoardListDataControl::~CHandicapBoardListDataControl() = default;

// Leaves m_current alone: OnConstStockList clears first and still needs the sector for
// SubscribeInstrument.
void CHandicapBoardListDataControl::ClearAll()
{
    emit Signal_Clear();
    m_requests.Clear();
    m_constituents.clear();
}

void CHandicapBoardListDataControl::SetShown(bool shown)
{
    m_requests.SetShown(shown);
}

void CHandicapBoardListDataControl::OnInstrumentChange(const instrument_key& key)
{
    ClearAll();
    m_current = instrument_key();
    if (!IsSector(key.exchange))
        return;
    // Stored before the request, so that an answer given during the call already passes the sector
    // check in OnConstStockList.
    m_current = instrument_key(key.exchange, key.code);
    CInstrumentListCenter::GetInstance()->ReqConstStockList(m_current);
}

void CHandicapBoardListDataControl::OnConstStockList(const std::vector<instrument_key>& keys)
{
    if (!IsSector(m_current.exchange))
        return;
    // Empties m_constituents before `keys` is copied, so `keys` must not refer to that same
    // vector.
    ClearAll();
    m_constituents = keys;
    for (const instrument_key& key : m_constituents) {
        // The row goes first: a quote pushed while subscribing would otherwise find no row and be
        // dropped by the model.
        emit Signal_AppendRow(key);
        SubscribeInstrument(key);
    }
}

void CHandicapBoardListDataControl::SubscribeInstrument(const instrument_key& key)
{
    const bool levelOne = m_current.exchange == QLatin1String("HKSECTOR") && !CInstrumentListCenter::IsUserLevelTwo();
    CRequestObj* request = m_requests.Make(key, levelOne ? REQUEST_RAISE_LIST_LEVEL_ONE : REQUEST_RAISE_LIST);
    // The row has been appended by now and stays in the list even without a request object.
    if (!request)
        return;
    // Connected before Subscribe, so that a push made during that call is not lost.
    connect(request, &CRequestObj::quote_signal_static, this, &CHandicapBoardListDataControl::RecvStatic_);
    connect(request, &CRequestObj::quote_signal_statistics, this, &CHandicapBoardListDataControl::ReceiveStatistics_);
    connect(request, &CRequestObj::quote_signal_dyna, this, &CHandicapBoardListDataControl::RecvDyna_);
    m_requests.Subscribe(key);
}

void CHandicapBoardListDataControl::RecvStatic_(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (info)
        emit Signal_UpdateName(KeyOf(common), info->m_items[CStaticShowInfo::NAME]);
}

void CHandicapBoardListDataControl::ReceiveStatistics_(CStatisticsShowInfo*, const VornQtQuoteDataCenterCommonInfo&)
{
    // Nothing of the statistics is shown.
}

void CHandicapBoardListDataControl::RecvDyna_(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info)
        return;
    const instrument_key key = KeyOf(common);
    emit Signal_UpdatePrice(key, info->m_items[CDynaShowInfo::LAST_PRICE]);
    emit Signal_UpdateChangePercent(key, info->m_items[CDynaShowInfo::CHANGE_PERCENT]);
}
