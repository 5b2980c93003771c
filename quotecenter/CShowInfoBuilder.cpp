#include "CShowInfoBuilder.h"

#include "CInstrumentInfo.h"
#include "KestConfig.h"
#include "TickRows.h"

#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

const QString kMissing = QStringLiteral("--");

// The protocol cannot tell 0 from "not given"; a price, ratio or size is never 0.
bool Present(double value)
{
    return std::isfinite(value) && value != 0.0;
}

// Written in the C locale; to_chars rounds the exact binary value as QString::number does,
// and is cheap enough for every snapshot push.
QString Fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return kMissing;
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (end.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(text, int(end.ptr - text));
}

QString PriceText(double value)
{
    return Present(value) ? Fixed(value, 3) : kMissing;
}

QString PercentText(double value)
{
    return std::isfinite(value) ? Fixed(value, 2) + QLatin1Char('%') : kMissing;
}

// A quantity, in units of 万 or 亿 once it is large.
QString QuantityText(double value, int decimals)
{
    if (!std::isfinite(value))
        return kMissing;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e8)
        return Fixed(value / 1e8, 2) + QStringLiteral("亿");
    if (magnitude >= 1e4)
        return Fixed(value / 1e4, 2) + QStringLiteral("万");
    return Fixed(value, decimals);
}

// 0 above the reference, 1 below, 2 equal at three decimals or not comparable.
int IndexAgainst(double value, double reference)
{
    if (!Present(value) || !Present(reference))
        return 2;
    const double a = std::round(value * 1000.0);
    const double b = std::round(reference * 1000.0);
    return a > b ? 0 : a < b ? 1 : 2;
}

int IndexOfSign(double value)
{
    return !std::isfinite(value) || value == 0.0 ? 2 : value > 0.0 ? 0 : 1;
}

tagQuoteShowInfo Item(const QString& text, int colorIndex = 2)
{
    const ColorType role = colorIndex == 0 ? COLOR_UP : colorIndex == 1 ? COLOR_DOWN : COLOR_UNCHANGED;
    return {text, KestConfig::getInstance()->getColor(role), colorIndex};
}

tagQuoteShowInfo TextItem(const std::string& text)
{
    return Item(text.empty() ? kMissing : QString::fromStdString(text));
}

// The previous close of the instrument, or its previous settlement; 0 when unknown.
double ReferencePrice(const CInstrumentInfo* info)
{
    if (!info || !info->m_hasStatistics)
        return 0.0;
    const auto& statistics = info->m_statistics.m_content;
    return Present(statistics.GetPreClosePrice()) ? statistics.GetPreClosePrice()
                                                  : statistics.GetPreSettlementPrice();
}

// Shares per lot of static content; the mainland exchanges trade in lots of 100.
double LotSizeOf(const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStaticContent& content)
{
    const std::string& exchange = content.GetExchangeID();
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (exchange.size() == 2 && upper(exchange[0]) == 'S' && (upper(exchange[1]) == 'H' || upper(exchange[1]) == 'Z'))
        return 100.0;
    return content.GetTradingUnit();
}

const char* MoneyName(int moneyType)
{
    switch (moneyType) {
    case 1:
        return "人民币";
    case 2:
        return "美元";
    case 3:
        return "港币";
    case 4:
        return "台币";
    default:
        return nullptr;
    }
}

void BuildLevels(std::vector<CMMPShowInfo::Level>& levels, double reference)
{
    for (CMMPShowInfo::Level& level : levels) {
        if (!Present(level.priceValue)) {
            level.price = Item(kMissing);
            level.volume = Item(kMissing);
            continue;
        }
        level.price = Item(PriceText(level.priceValue), IndexAgainst(level.priceValue, reference));
        level.volume = Item(QuantityText(double(level.volumeValue), 0));
    }
}

} // namespace

CShowInfoBuilder* CShowInfoBuilder::GetInstance()
{
    static CShowInfoBuilder instance;
    return &instance;
}

void CShowInfoBuilder::BuildDyna(CDynaShowInfo* record, const CInstrumentInfo* info) const
{
    BuildSnapshot(record, info, ReferencePrice(info));
}

void CShowInfoBuilder::BuildExtDyna(CDynaShowInfo* record, const CInstrumentInfo* info) const
{
    double reference = ReferencePrice(info);
    if (info && record == &info->m_postDyna && info->m_hasDyna && Present(info->m_dyna.m_content.GetLastPrice()))
        reference = info->m_dyna.m_content.GetLastPrice();
    BuildSnapshot(record, info, reference);
}

void CShowInfoBuilder::BuildSnapshot(CDynaShowInfo* record, const CInstrumentInfo* info, double reference) const
{
    if (!record)
        return;
    const auto& c = record->m_content;
    auto& items = record->m_items;
    const double last = c.GetLastPrice();
    const double high = c.GetHighestPrice();
    const double low = c.GetLowestPrice();
    const bool compared = Present(last) && Present(reference);
    const int lastIndex = IndexAgainst(last, reference);

    items[CDynaShowInfo::LAST_PRICE] = Item(PriceText(last), lastIndex);
    items[CDynaShowInfo::CHANGE] = Item(compared ? Fixed(last - reference, 3) : kMissing, lastIndex);
    items[CDynaShowInfo::CHANGE_PERCENT] =
        Item(compared ? PercentText((last - reference) / reference * 100.0) : kMissing, lastIndex);
    items[CDynaShowInfo::HIGH] = Item(PriceText(high), IndexAgainst(high, reference));
    items[CDynaShowInfo::LOW] = Item(PriceText(low), IndexAgainst(low, reference));
    items[CDynaShowInfo::VOLUME] = Item(QuantityText(double(c.GetVolume()), 0));
    items[CDynaShowInfo::TURNOVER] = Item(QuantityText(c.GetAmount(), 2));
    items[CDynaShowInfo::WEEK52_HIGH] = Item(PriceText(c.GetWk52High()));
    items[CDynaShowInfo::WEEK52_LOW] = Item(PriceText(c.GetWk52Low()));
    items[CDynaShowInfo::AMPLITUDE] = Item(Present(high) && Present(low) && Present(reference)
                                               ? PercentText((high - low) / reference * 100.0)
                                               : kMissing);
    // The protocol gives the total shares in units of 10,000 shares.
    items[CDynaShowInfo::TOTAL_SHARES] =
        Item(Present(c.GetTotStock()) ? QuantityText(c.GetTotStock() * 1e4, 0) : kMissing);
    items[CDynaShowInfo::TOTAL_VALUE] = Item(Present(c.GetTotVal()) ? QuantityText(c.GetTotVal(), 2) : kMissing);
    const double lot = info && info->m_hasStatic ? LotSizeOf(info->m_static.m_content) : 0.0;
    items[CDynaShowInfo::AMOUNT_PER_LOT] =
        Item(Present(last) && Present(lot) ? QuantityText(last * lot, 2) : kMissing);
    items[CDynaShowInfo::TURNOVER_RATE] = Item(PercentText(c.GetTurnoverRate()));
    items[CDynaShowInfo::PE_RATIO] = Item(Present(c.GetPERatio()) ? Fixed(c.GetPERatio(), 2) : kMissing);
    items[CDynaShowInfo::YEAR_CHANGE] = Item(PercentText(c.GetYearUpDown()), IndexOfSign(c.GetYearUpDown()));
    items[CDynaShowInfo::RISE_COUNT] = Item(Fixed(c.GetZ(), 0));
    items[CDynaShowInfo::FALL_COUNT] = Item(Fixed(c.GetD(), 0));
    items[CDynaShowInfo::EQUAL_COUNT] = Item(Fixed(c.GetP(), 0));
    const double openInterest = c.GetOpenInterest();
    items[CDynaShowInfo::OPEN_INTEREST] = Item(Present(openInterest) ? QuantityText(openInterest, 0) : kMissing);
    if (Present(openInterest) && info && info->m_hasStatistics) {
        const double change = openInterest - info->m_statistics.m_content.GetPreOpenInterest();
        items[CDynaShowInfo::OPEN_INTEREST_CHANGE] = Item(Fixed(change, 0), IndexOfSign(change));
    } else {
        items[CDynaShowInfo::OPEN_INTEREST_CHANGE] = Item(kMissing);
    }
    items[CDynaShowInfo::PRE_SETTLEMENT] =
        Item(info && info->m_hasStatistics ? PriceText(info->m_statistics.m_content.GetPreSettlementPrice())
                                           : kMissing);
    record->m_time = c.GetTime();
}

void CShowInfoBuilder::BuildStatic(CStaticShowInfo* record, const CInstrumentInfo*) const
{
    if (!record)
        return;
    const auto& c = record->m_content;
    auto& items = record->m_items;
    items[CStaticShowInfo::CODE] = TextItem(c.GetInstrumentID());
    items[CStaticShowInfo::NAME] = TextItem(c.GetInstrumentName());
    items[CStaticShowInfo::EXCHANGE] = TextItem(c.GetExchangeID());
    record->m_nMoneyType = c.GetPriceMoneyType();
    const char* money = MoneyName(record->m_nMoneyType);
    items[CStaticShowInfo::CURRENCY] = Item(money ? QString::fromUtf8(money) : kMissing);
    const double lot = LotSizeOf(c);
    items[CStaticShowInfo::LOT_SIZE] = Item(Present(lot) ? Fixed(lot, 0) : kMissing);
    items[CStaticShowInfo::MIN_PRICE_CHANGE] =
        Item(Present(c.GetMinPriceChange()) ? Fixed(c.GetMinPriceChange(), 6) : kMissing);
}

void CShowInfoBuilder::BuildStatistics(CStatisticsShowInfo* record, const CInstrumentInfo*) const
{
    if (!record)
        return;
    const auto& c = record->m_content;
    const double open = c.GetOpenPrice();
    const double previous = c.GetPreClosePrice();
    record->m_items[CStatisticsShowInfo::OPEN] = Item(PriceText(open), IndexAgainst(open, previous));
    record->m_items[CStatisticsShowInfo::PRE_CLOSE] = Item(PriceText(previous));
}

void CShowInfoBuilder::BuildMMP(CMMPShowInfo* record, const CInstrumentInfo* info) const
{
    BuildBook(record, info);
}

void CShowInfoBuilder::BuildMMPLevel2(CMMPShowInfo* record, const CInstrumentInfo* info) const
{
    BuildBook(record, info);
}

void CShowInfoBuilder::BuildBook(CMMPShowInfo* record, const CInstrumentInfo* info) const
{
    if (!record)
        return;
    const double reference = ReferencePrice(info);
    BuildLevels(record->m_sellLevels, reference);
    BuildLevels(record->m_buyLevels, reference);
}

void CShowInfoBuilder::BuildTick(CTickShowInfo* record, const CInstrumentInfo* info,
                                 const ContentList& contents) const
{
    if (!record)
        return;
    if (!contents.empty())
        record->m_rows = TickRowsOf(contents);
    const double reference = ReferencePrice(info);
    for (CTickShowInfo::Row& row : record->m_rows) {
        row.price = Item(PriceText(row.priceValue), IndexAgainst(row.priceValue, reference));
        // Buyer-initiated trades count as rising, seller-initiated ones as falling.
        row.volume =
            Item(QuantityText(double(row.volumeValue), 0), row.direction == 2 ? 0 : row.direction == 1 ? 1 : 2);
        row.time = Item(row.timeValue > 0 ? QLocale::c().toString(QDateTime::fromSecsSinceEpoch(row.timeValue),
                                                                   QStringLiteral("hh:mm:ss"))
                                          : kMissing);
    }
}

void CShowInfoBuilder::BuildStockDetail(CStockShowInfo* record, const CInstrumentInfo*) const
{
    if (!record)
        return;
    const CRspStockDetail::StStockDetail& d = record->m_detail;
    auto& items = record->m_items;
    items[CStockShowInfo::NAME] = TextItem(d.name);
    items[CStockShowInfo::TOTAL_SHARES] = TextItem(d.SharesOut);
    items[CStockShowInfo::DIVIDEND] = TextItem(d.ttmdivshr);
    items[CStockShowInfo::EARNINGS_PER_SHARE] = TextItem(d.ttmepsxclx);
    items[CStockShowInfo::DIVIDEND_YIELD] = TextItem(d.DivYield_CurTTM);
    items[CStockShowInfo::PE_RATIO] = TextItem(d.peexclxor);
    items[CStockShowInfo::MARGIN_RATIO] = TextItem(d.loan_percent);
    items[CStockShowInfo::CONTRACT_SIZE] = TextItem(d.contract_unit);
    items[CStockShowInfo::CONTRACTS_PER_LOT] = TextItem(d.per_hand);
}

void CShowInfoBuilder::BuildIndexDyna(CDynaShowInfo* record, Index::StIndex index) const
{
    if (!record)
        return;
    const int upDown = index.GetUpDown();
    const int colorIndex = upDown == 1 ? 0 : upDown == 2 ? 1 : 2;
    auto& items = record->m_items;
    items[CDynaShowInfo::LAST_PRICE] = Item(QString::fromStdString(index.GetLastPrice(3)), colorIndex);
    items[CDynaShowInfo::CHANGE] = Item(QString::fromStdString(index.GetChange(3)), colorIndex);
    items[CDynaShowInfo::CHANGE_PERCENT] =
        Item(QString::fromStdString(index.GetChangeRate(2)) + QLatin1Char('%'), colorIndex);
}
