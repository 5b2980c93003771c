#include "CShowInfoBuilder.h"

#include "CInstrumentInfo.h"
#include "CMarketTime.h"
#include "FuturesDecimals.h"
#include "KestConfig.h"
#include "TickRows.h"

#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

const QString kMissing = QStringLiteral("--");

// The protocol cannot tell 0 from "not given"; a price, ratio or size is never 0.
bool Present(double value)
{
    return std::isfinite(value) && value != 0.0;
}

// A number as an item shows it, made on the stack: a snapshot push writes some twenty of
// them into texts it already holds, without a new allocation each.
struct NumberText
{
    bool missing = true;
    int size = 0;
    char16_t chars[64];
    QString longText; // what does not fit in chars

    static NumberText Missing() { return {}; }
    QString ToString() const
    {
        if (missing)
            return kMissing;
        return longText.isNull() ? QString(reinterpret_cast<const QChar*>(chars), size) : longText;
    }
    // Into `target` in place when its buffer is its own and large enough.
    void WriteTo(QString& target) const
    {
        if (missing || !longText.isNull()) {
            target = ToString();
            return;
        }
        // A price usually keeps its length from one push to the next.
        if (target.size() != size)
            target.resize(size);
        std::copy(chars, chars + size, reinterpret_cast<char16_t*>(target.data()));
    }
};

// Written in the C locale; to_chars rounds the exact binary value as QString::number does,
// and is cheap enough for every snapshot push.
// The digits of `value` rounded to `decimals` places, when a plain product settles the
// rounding: the product is off the exact value by far less than its distance from a tie.
// Writes them to `text` and returns the end; null when the general path must decide.
char* ShortFixed(double value, int decimals, char* text)
{
    static constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0};
    static constexpr std::uint64_t kUnit[] = {1, 10, 100, 1000};
    if (decimals < 0 || decimals > 3)
        return nullptr;
    const double scaled = std::fabs(value) * kScale[decimals];
    if (!(scaled < 1e15))
        return nullptr;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= scaled * 1e-15 + 1e-300)
        return nullptr;
    const std::uint64_t units = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    char* at = text;
    if (std::signbit(value))
        *at++ = '-';
    at = std::to_chars(at, at + 24, units / kUnit[decimals]).ptr;
    if (decimals > 0) {
        *at++ = '.';
        std::uint64_t rest = units % kUnit[decimals];
        for (int digit = decimals - 1; digit >= 0; --digit) {
            at[digit] = char('0' + rest % 10);
            rest /= 10;
        }
        at += decimals;
    }
    return at;
}

NumberText FixedText(double value, int decimals, char16_t suffix = 0)
{
    // One object returned everywhere, so that it is made in the caller's place.
    NumberText number;
    if (!std::isfinite(value))
        return number;
    number.missing = false;
    char text[60];
    if (const char* end = ShortFixed(value, decimals, text)) {
        number.size = int(end - text);
        std::copy(static_cast<const char*>(text), end, number.chars);
        if (suffix != 0)
            number.chars[number.size++] = suffix;
        return number;
    }
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (end.ec != std::errc()) {
        number.longText = QString::number(value, 'f', decimals);
        if (suffix != 0)
            number.longText += QChar(suffix);
        return number;
    }
    number.size = int(end.ptr - text);
    std::copy(text, end.ptr, number.chars);
    if (suffix != 0)
        number.chars[number.size++] = suffix;
    return number;
}

NumberText PriceNumber(double value, int decimals)
{
    if (!Present(value))
        return NumberText::Missing();
    return FixedText(value, decimals);
}

NumberText PercentNumber(double value)
{
    return FixedText(value, 2, u'%');
}

// A quantity, in units of 万 or 亿 once it is large.
NumberText QuantityNumber(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e8)
        return FixedText(value / 1e8, 2, u'亿');
    if (magnitude >= 1e4)
        return FixedText(value / 1e4, 2, u'万');
    return FixedText(value, decimals);
}

QString Fixed(double value, int decimals)
{
    return FixedText(value, decimals).ToString();
}

QString PriceText(double value, int decimals)
{
    return PriceNumber(value, decimals).ToString();
}

// The decimals of the instrument's prices, from its static data.
int PriceDecimalsOf(const CInstrumentInfo* info)
{
    if (!info || !info->m_hasStatic)
        return PriceDecimals(QString(), 0.0);
    const auto& content = info->m_static.m_content;
    return PriceDecimals(QString::fromStdString(content.GetExchangeID()), content.GetMinPriceChange());
}

QString QuantityText(double value, int decimals)
{
    return QuantityNumber(value, decimals).ToString();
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

const QColor& ColorOf(int colorIndex)
{
    const ColorType role = colorIndex == 0 ? COLOR_UP : colorIndex == 1 ? COLOR_DOWN : COLOR_UNCHANGED;
    return KestConfig::getInstance()->getColor(role);
}

tagQuoteShowInfo Item(const QString& text, int colorIndex = 2)
{
    return {text, ColorOf(colorIndex), colorIndex};
}

// The colours of the three colour indices, as ColorOf gives them, looked up once per record;
// `changed` when the record's items were coloured in others (the colour mode changed).
struct Palette
{
    std::array<const QColor*, 3> colors;
    bool changed;
};

Palette CurrentPalette(CDynaShowInfo& record)
{
    Palette palette{{&ColorOf(0), &ColorOf(1), &ColorOf(2)}, false};
    const std::array<QRgb, 3> rgba = {palette.colors[0]->rgba(), palette.colors[1]->rgba(),
                                      palette.colors[2]->rgba()};
    palette.changed = rgba != record.m_itemPalette;
    record.m_itemPalette = rgba;
    return palette;
}

// A snapshot item whose text is format(number): the text is written only when the number
// differs, bit for bit, from the one it was last written from (most of a push's twenty-odd
// numbers do not move); the colour only when its index or the palette changed. An item that
// keeps both is not even looked at.
template <class Format>
void SetSnapshotItem(CDynaShowInfo& record, const Palette& palette, CDynaShowInfo::Item item, double number,
                     Format format, int colorIndex = 2)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof number, "a double is 64 bits");
    std::memcpy(&bits, &number, sizeof bits);
    const bool known = record.m_itemSourceKnown[item];
    if (!known || record.m_itemSources[item] != bits) {
        format(number).WriteTo(record.m_items[item].text);
        record.m_itemSources[item] = bits;
        record.m_itemSourceKnown[item] = true;
    }
    if (!known || palette.changed || record.m_itemColorIndices[item] != colorIndex) {
        tagQuoteShowInfo& shown = record.m_items[item];
        shown.color = *palette.colors[std::size_t(colorIndex)];
        shown.colorIndex = colorIndex;
        record.m_itemColorIndices[item] = std::int8_t(colorIndex);
    }
}

template <int Decimals>
NumberText FixedFormat(double value)
{
    return FixedText(value, Decimals);
}

template <int Decimals>
NumberText QuantityFormat(double value)
{
    return QuantityNumber(value, Decimals);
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

void BuildLevels(std::vector<CMMPShowInfo::Level>& levels, double reference, int decimals)
{
    for (CMMPShowInfo::Level& level : levels) {
        if (!Present(level.priceValue)) {
            level.price = Item(kMissing);
            level.volume = Item(kMissing);
            continue;
        }
        level.price = Item(PriceText(level.priceValue, decimals), IndexAgainst(level.priceValue, reference));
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
    // Both extended sessions move from the last regular close, which the regular snapshot shows
    // from that close until the next open; the previous close is still the day before's then.
    double reference = ReferencePrice(info);
    if (info && info->m_hasDyna && Present(info->m_dyna.m_content.GetLastPrice()))
        reference = info->m_dyna.m_content.GetLastPrice();
    BuildSnapshot(record, info, reference);
}

void CShowInfoBuilder::BuildSnapshot(CDynaShowInfo* record, const CInstrumentInfo* info, double reference) const
{
    if (!record)
        return;
    const auto& c = record->m_content;
    CDynaShowInfo& r = *record;
    using D = CDynaShowInfo;
    // Every item's text is a function of one number; NaN stands for "--".
    constexpr double missing = std::numeric_limits<double>::quiet_NaN();
    const auto when = [](bool present, double value) { return present ? value : missing; };
    const double last = c.GetLastPrice();
    const double high = c.GetHighestPrice();
    const double low = c.GetLowestPrice();
    const bool compared = Present(last) && Present(reference);
    const int lastIndex = IndexAgainst(last, reference);
    const Palette palette = CurrentPalette(r);
    // Texts written with other decimals (the static data came after them) are written anew.
    const int decimals = PriceDecimalsOf(info);
    if (r.m_priceDecimals != decimals) {
        r.m_itemSourceKnown.reset();
        r.m_priceDecimals = std::int8_t(decimals);
    }
    const auto PriceFormat = [decimals](double value) { return PriceNumber(value, decimals); };
    const auto ChangeFormat = [decimals](double value) { return FixedText(value, decimals); };

    SetSnapshotItem(r, palette, D::LAST_PRICE, last, PriceFormat, lastIndex);
    SetSnapshotItem(r, palette, D::CHANGE, when(compared, last - reference), ChangeFormat, lastIndex);
    SetSnapshotItem(r, palette, D::CHANGE_PERCENT, when(compared, (last - reference) / reference * 100.0),
                    PercentNumber, lastIndex);
    SetSnapshotItem(r, palette, D::HIGH, high, PriceFormat, IndexAgainst(high, reference));
    SetSnapshotItem(r, palette, D::LOW, low, PriceFormat, IndexAgainst(low, reference));
    SetSnapshotItem(r, palette, D::VOLUME, double(c.GetVolume()), QuantityFormat<0>);
    SetSnapshotItem(r, palette, D::TURNOVER, c.GetAmount(), QuantityFormat<2>);
    SetSnapshotItem(r, palette, D::WEEK52_HIGH, c.GetWk52High(), PriceFormat);
    SetSnapshotItem(r, palette, D::WEEK52_LOW, c.GetWk52Low(), PriceFormat);
    SetSnapshotItem(r, palette, D::AMPLITUDE,
                    when(Present(high) && Present(low) && Present(reference), (high - low) / reference * 100.0),
                    PercentNumber);
    // The protocol gives the total shares in units of 10,000 shares.
    SetSnapshotItem(r, palette, D::TOTAL_SHARES, when(Present(c.GetTotStock()), c.GetTotStock() * 1e4),
                    QuantityFormat<0>);
    SetSnapshotItem(r, palette, D::TOTAL_VALUE, when(Present(c.GetTotVal()), c.GetTotVal()), QuantityFormat<2>);
    const double lot = info && info->m_hasStatic ? info->m_lotSize : 0.0;
    SetSnapshotItem(r, palette, D::AMOUNT_PER_LOT, when(Present(last) && Present(lot), last * lot), QuantityFormat<2>);
    SetSnapshotItem(r, palette, D::TURNOVER_RATE, c.GetTurnoverRate(), PercentNumber);
    SetSnapshotItem(r, palette, D::PE_RATIO, when(Present(c.GetPERatio()), c.GetPERatio()), FixedFormat<2>);
    SetSnapshotItem(r, palette, D::YEAR_CHANGE, c.GetYearUpDown(), PercentNumber, IndexOfSign(c.GetYearUpDown()));
    SetSnapshotItem(r, palette, D::RISE_COUNT, c.GetZ(), FixedFormat<0>);
    SetSnapshotItem(r, palette, D::FALL_COUNT, c.GetD(), FixedFormat<0>);
    SetSnapshotItem(r, palette, D::EQUAL_COUNT, c.GetP(), FixedFormat<0>);
    const double openInterest = c.GetOpenInterest();
    SetSnapshotItem(r, palette, D::OPEN_INTEREST, when(Present(openInterest), openInterest), QuantityFormat<0>);
    const bool interestCompared = Present(openInterest) && info && info->m_hasStatistics;
    const double interestChange =
        interestCompared ? openInterest - info->m_statistics.m_content.GetPreOpenInterest() : missing;
    SetSnapshotItem(r, palette, D::OPEN_INTEREST_CHANGE, interestChange, FixedFormat<0>,
                    interestCompared ? IndexOfSign(interestChange) : 2);
    const double preSettlement =
        info && info->m_hasStatistics ? info->m_statistics.m_content.GetPreSettlementPrice() : missing;
    SetSnapshotItem(r, palette, D::PRE_SETTLEMENT, preSettlement, PriceFormat);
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
    const double lot = CInstrumentInfo::LotSizeOf(c);
    items[CStaticShowInfo::LOT_SIZE] = Item(Present(lot) ? Fixed(lot, 0) : kMissing);
    items[CStaticShowInfo::MIN_PRICE_CHANGE] =
        Item(Present(c.GetMinPriceChange()) ? Fixed(c.GetMinPriceChange(), 6) : kMissing);
}

void CShowInfoBuilder::BuildStatistics(CStatisticsShowInfo* record, const CInstrumentInfo* info) const
{
    if (!record)
        return;
    const auto& c = record->m_content;
    const double open = c.GetOpenPrice();
    const double previous = c.GetPreClosePrice();
    const int decimals = PriceDecimalsOf(info);
    record->m_items[CStatisticsShowInfo::OPEN] = Item(PriceText(open, decimals), IndexAgainst(open, previous));
    record->m_items[CStatisticsShowInfo::PRE_CLOSE] = Item(PriceText(previous, decimals));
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
    const int decimals = PriceDecimalsOf(info);
    BuildLevels(record->m_sellLevels, reference, decimals);
    BuildLevels(record->m_buyLevels, reference, decimals);
}

void CShowInfoBuilder::BuildTick(CTickShowInfo* record, const CInstrumentInfo* info, const ContentList& contents,
                                 const QString& exchange) const
{
    if (!record)
        return;
    if (!contents.empty())
        record->m_rows = TickRowsOf(contents);
    const double reference = ReferencePrice(info);
    const CMarketTime::Zone zone = CMarketTime::ZoneOf(exchange);
    const int decimals = PriceDecimalsOf(info);
    for (CTickShowInfo::Row& row : record->m_rows) {
        row.price = Item(PriceText(row.priceValue, decimals), IndexAgainst(row.priceValue, reference));
        // Buyer-initiated trades count as rising, seller-initiated ones as falling.
        row.volume =
            Item(QuantityText(double(row.volumeValue), 0), row.direction == 2 ? 0 : row.direction == 1 ? 1 : 2);
        row.time = Item(row.timeValue > 0 ? QLocale::c().toString(CMarketTime::FromSecsSinceEpoch(row.timeValue, zone),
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
    for (const CDynaShowInfo::Item written :
         {CDynaShowInfo::LAST_PRICE, CDynaShowInfo::CHANGE, CDynaShowInfo::CHANGE_PERCENT})
        record->m_itemSourceKnown[written] = false;
}
