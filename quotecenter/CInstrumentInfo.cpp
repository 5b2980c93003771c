/*
 * Copies the payload of quote replies into one instrument's records and notes which kinds have
 * arrived. Most updates take the same path: FirstContent picks the first item and checks its
 * class, the content is copied, then the flag is set. Books go through FillBook and ticks through
 * TickRowsOf instead, and new static data also renews the stored lot size. No update clears a
 * flag, so a flag means that data came at some time, not that it is recent.
 */
#include "CInstrumentInfo.h"

#include "KestConfig.h"
#include "TickRows.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"

#include <algorithm>
#include <list>

namespace {

using namespace Tavrel::DataModuleQt;
namespace Quote = Tavrel::DataModule::Quote;

// The first content of the reply as its kind's record; null when there is none.
template <class Content>
const Content* FirstContent(const VornQtDataModuleResponseQuoteBase* reply)
{
    // A null first item and an item of another class both come out as null, so callers need just
    // one test.
    return reply ? dynamic_cast<const Content*>(reply->GetFirstContentItem()) : nullptr;
}

// Pairs the price and volume lists of one side of a book; a list shorter than the other
// leaves its values at 0 in the extra levels.
std::vector<CMMPShowInfo::Level> Levels(const std::list<double>& prices, const std::list<int64_t>& volumes)
{
    // Sized by the longer list, so neither loop below runs past the end. Prices {10.1, 10.2} with
    // volumes {500} give two levels: 10.1 with 500 and 10.2 with 0.
    std::vector<CMMPShowInfo::Level> levels(std::max(prices.size(), volumes.size()));
    auto level = levels.begin();
    for (const double price : prices)
        (level++)->priceValue = price;
    level = levels.begin();
    for (const int64_t volume : volumes)
        (level++)->volumeValue = volume;
    return levels;
}

// Serves both the MMP and the level-2 content, which only have to share the getters used here.
// Both sides are replaced whole, so a shallower book leaves no old levels behind.
template <class Content>
void FillBook(CMMPShowInfo& book, const Content& content)
{
    book.m_sellLevels = Levels(content.GetSellPriceList(), content.GetSellVolumeList());
    book.m_buyLevels = Levels(content.GetBuyPriceList(), content.GetBuyVolumeList());
    book.m_time = content.GetTime();
}

struct StatusText
{
    Quote::VexaDataModuleQuoteInstStatusType type;
    const char* text;
};

// TextOfStatus decodes these literals as UTF-8, so the file has to keep that encoding. A status
// type without a row here is shown as "--".
const StatusText kStatusTexts[] = {
    {Quote::TypeInst_Trade_Invalid, "无效"},
    {Quote::TypeInst_Trade_Start, "开盘"},
    {Quote::TypeInst_Trade_Ing, "交易中"},
    {Quote::TypeInst_Trade_Close, "已收盘"},
    {Quote::TypeInst_Trade_Rest, "午间休市"},
    {Quote::TypeInst_Trade_Halted, "停牌"},
    {Quote::TypeInst_Trade_OpenAuction, "开盘竞价"},
    {Quote::TypeInst_Trade_VolatilityAuction, "波动性中断"},
    {Quote::TypeInst_Trade_IntradayAuction, "盘中竞价"},
    {Quote::TypeInst_Trade_ClosingAuction, "收盘竞价"},
    {Quote::TypeInst_Trade_NoActiveSession, "未开盘"},
    {Quote::TypeInst_Trade_PreMarket, "盘前交易"},
    {Quote::TypeInst_Trade_PostMarket, "盘后交易"},
    {Quote::TypeInst_Trade_IntradayClose, "日间收盘"},
    {Quote::TypeInst_Trade_QuotationOnly, "仅报价"},
    {Quote::TypeInst_Trade_Halted_OneHour, "停牌一小时"},
    {Quote::TypeInst_Trade_Halted_OneDay, "停牌一天"},
    {Quote::TypeInst_Trade_Halted_Continuity, "持续停牌"},
    {Quote::TypeInst_Trade_Halted_Middle, "午间停牌"},
    {Quote::TypeInst_Trade_Halted_HalfDay, "停牌半天"},
    {Quote::TypeInst_Trade_Pause, "暂停交易"},
};

QString TextOfStatus(Quote::VexaDataModuleQuoteInstStatusType type)
{
    for (const StatusText& row : kStatusTexts) {
        if (row.type == type)
            return QString::fromUtf8(row.text);
    }
    return QStringLiteral("--");
}

} // namespace

CInstrumentInfo::CInstrumentInfo() = default;
CInstrumentInfo::CInstrumentInfo(const CInstrumentInfo& other) = default;
CInstrumentInfo& CInstrumentInfo::operator=(const CInstrumentInfo& other) = default;
CInstrumentInfo::~CInstrumentInfo() = default;

void CInstrumentInfo::UpdateStatic(const VornQtDataModuleQuoteResponseStatic* reply)
{
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseStaticContent>(reply)) {
        m_static.m_content = *content;
        m_hasStatic = true;
        // Derived from the copy just stored, so the lot size and the static content always change
        // together in this method.
        m_lotSize = LotSizeOf(m_static.m_content);
    }
}

double CInstrumentInfo::LotSizeOf(const VornQtDataModuleQuoteResponseStaticContent& content)
{
    const std::string exchange = content.GetExchangeID();
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    // The length test comes first, so neither index reaches past a short id. "sz" and "SH" give
    // 100 whatever trading unit the content carries; "HKEX" fails the length test and takes the
    // content's unit.
    if (exchange.size() == 2 && upper(exchange[0]) == 'S' && (upper(exchange[1]) == 'H' || upper(exchange[1]) == 'Z'))
        return 100.0;
    return content.GetTradingUnit();
}

void CInstrumentInfo::UpdateStatistics(const VornQtDataModuleQuoteResponseStatistics* reply)
{
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseStatisticsContent>(reply)) {
        m_statistics.m_content = *content;
        m_hasStatistics = true;
    }
}

void CInstrumentInfo::UpdateDyna(const VornQtDataModuleQuoteResponseDyna* reply)
{
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseDynaContent>(reply)) {
        // Only the content is replaced. The item texts and the numbers they were made from stay in
        // the record, which lets CShowInfoBuilder rewrite just the items whose number has changed.
        m_dyna.m_content = *content;
        m_hasDyna = true;
    }
}

// Takes the same reply class as UpdateDyna and UpdatePostDyna, and none of the three checks the
// session, so the caller has to pick the right one.
void CInstrumentInfo::UpdatePreDyna(const VornQtDataModuleQuoteResponseDyna* reply)
{
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseDynaContent>(reply)) {
        m_preDyna.m_content = *content;
        m_hasPreDyna = true;
    }
}

void CInstrumentInfo::UpdatePostDyna(const VornQtDataModuleQuoteResponseDyna* reply)
{
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseDynaContent>(reply)) {
        m_postDyna.m_content = *content;
        m_hasPostDyna = true;
    }
}

void CInstrumentInfo::UpdateStatus(const VornQtDataModuleQuoteResponseInstStatus* reply)
{
    const auto* content = FirstContent<VornQtDataModuleQuoteResponseInstStatusContent>(reply);
    if (!content)
        return;
    m_status.m_content = *content;
    const Quote::VexaDataModuleQuoteInstStatusType type = content->GetInstStatusType();
    m_status.m_strStatus = TextOfStatus(type);
    m_status.m_color = KestConfig::getInstance()->getColor(COLOR_UNCHANGED);
    // Just two types set a phase; ordinary trading, auctions, halts and the close all give
    // BIDDING_NONE.
    m_status.m_eBidding = type == Quote::TypeInst_Trade_PreMarket    ? BIDDING_PRE_MARKET
                          : type == Quote::TypeInst_Trade_PostMarket ? BIDDING_AFTER_HOURS
                                                                     : BIDDING_NONE;
    m_hasStatus = true;
}

void CInstrumentInfo::UpdateTick(const VornQtDataModuleQuoteResponseTick* reply)
{
    if (!reply)
        return;
    std::vector<CTickShowInfo::Row> rows = TickRowsOf(reply->GetResponseContentList());
    // The rows are built in a local first, so a reply that yields none leaves the ticks already
    // held, and the flag, as they were.
    if (rows.empty())
        return;
    m_tick.m_rows = std::move(rows);
    m_hasTick = true;
}

void CInstrumentInfo::UpdateMMP(const VornQtDataModuleQuoteResponseMMP* reply)
{
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseMMPContent>(reply)) {
        FillBook(m_mmp, *content);
        m_hasMMP = true;
    }
}

void CInstrumentInfo::UpdateMMPLevel2(const VornQtDataModuleQuoteResponseLevel2* reply)
{
    // With no flag to set, whether a level-2 book has come shows only in the levels themselves.
    if (const auto* content = FirstContent<VornQtDataModuleQuoteResponseLevel2Content>(reply))
        FillBook(m_mmpLevel2, *content);
}

// Takes a plain struct, so there is no empty case to skip: the flag is set even when the fields of
// the detail are blank.
void CInstrumentInfo::UpdateStockDetail(const CRspStockDetail::StStockDetail& detail)
{
    m_stockDetail.m_detail = detail;
    m_hasStockDetail = true;
}

void CInstrumentInfo::ClearTick()
{
    // From here on m_hasTick no longer proves that there are rows, so readers must cope with an
    // empty list.
    m_tick.m_rows.clear();
}
