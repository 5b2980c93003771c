/*
 * Turns the trade settings reply into lookup maps and display lists. Currencies are indexed in
 * both directions and also listed in reply order; commission entries are indexed by their
 * "exchange" text. The getters only search these maps and return empty values on a miss.
 */
#include "CRspTradeSetting.h"

namespace {

const CTradeResponse::TextKey<CRspTradeSetting::StCurrencyInfo> kStCurrencyInfoKeys[] = {
    {"code", &CRspTradeSetting::StCurrencyInfo::code},
    {"value", &CRspTradeSetting::StCurrencyInfo::value},
};

const CTradeResponse::TextKey<CRspTradeSetting::CommissionData> kCommissionDataKeys[] = {
    {"commission", &CRspTradeSetting::CommissionData::commission},
    {"min_other", &CRspTradeSetting::CommissionData::min_other},
    {"min_com", &CRspTradeSetting::CommissionData::min_com},
};

// The commission figures are missing here because they lie in a nested "data" object, read with
// kCommissionDataKeys.
const CTradeResponse::TextKey<CRspTradeSetting::StCommissionInfo> kStCommissionInfoKeys[] = {
    {"exchange", &CRspTradeSetting::StCommissionInfo::exchange},
};

} // namespace

CRspTradeSetting::CommissionData CRspTradeSetting::GetCommissionData(const std::string& key)
{
    // find, not operator[], so asking for an unknown key leaves the map unchanged.
    const auto it = commission_by_key.find(key);
    return it == commission_by_key.end() ? CommissionData() : it->second;
}

std::string CRspTradeSetting::getCCyValue(std::string code)
{
    const auto it = code_to_value.find(code);
    return it == code_to_value.end() ? std::string() : it->second;
}

std::string CRspTradeSetting::getCCyCode(std::string value)
{
    const auto it = value_to_code.find(value);
    return it == value_to_code.end() ? std::string() : it->second;
}

void CRspTradeSetting::ResetForReply()
{
    // The containers must start empty: emplace would keep an old entry over a new one, and append
    // would pile up duplicates.
    ResetKeeping(*this);
}

void CRspTradeSetting::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    // In the maps the first entry of a code, value or key wins; the lists keep every entry.
    for (const StCurrencyInfo& currency : ReadList(data, "currency_list", kStCurrencyInfoKeys)) {
        // With USD/Dollar followed by USD/Buck, code_to_value keeps Dollar, value_to_code maps
        // both values to USD, and code_list holds USD twice.
        code_to_value.emplace(currency.code, currency.value);
        value_to_code.emplace(currency.value, currency.code);
        // Both lists grow together, so the same index in code_list and value_list names one
        // currency.
        code_list.append(QString::fromStdString(currency.code));
        value_list.append(QString::fromStdString(currency.value));
    }
    const std::vector<StCommissionInfo> commissions =
        ReadList<StCommissionInfo>(data, "commission", [this](const QJsonObject* item, StCommissionInfo& record) {
            // An entry without a "data" object still gets filed, with empty figures, and then
            // blocks a later entry with the same key.
            ReadTexts(item, record, kStCommissionInfoKeys);
            if (const std::optional<QJsonObject> figures = ReadObject(item, "data"))
                ReadTexts(&*figures, record.data, kCommissionDataKeys);
        });
    for (const StCommissionInfo& commission : commissions)
        commission_by_key.emplace(commission.exchange, commission.data);
}
