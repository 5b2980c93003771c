/*
 * Holds the selector tables and the writers that turn request fields into form pairs, at most one
 * pair per call.
 */
#include "RefDataForm.h"

namespace RefDataForm {

// The tables are not interchangeable: 0 gives "SHA" in this one, "CN" in the next and "HKEX" in
// the third.
const std::vector<SelectorRow> kGetListExchanges = {{-1, "ALL"}, {0, "SHA"}, {1, "SZA"}};
const std::vector<SelectorRow> kEtfExchanges = {{-1, "ALL"}, {0, "CN"}, {1, "US"}, {2, "HKEX"}};
const std::vector<SelectorRow> kMarketHomeExchanges = {{0, "HKEX"}, {1, "US"}, {2, "CN"}};

void AddText(QtHttpClient::Form* form, const char* key, const std::string& value)
{
    form->emplace(key, value);
}

void AddNumber(QtHttpClient::Form* form, const char* key, int value)
{
    form->emplace(key, std::to_string(value));
}

// An empty list still adds the key, with an empty text; {"A", "B"} gives "A,B", with no comma at
// the end.
void AddJoined(QtHttpClient::Form* form, const char* key, const std::vector<std::string>& values)
{
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            joined += ',';
        joined += values[i];
    }
    form->emplace(key, std::move(joined));
}

void AddSelected(QtHttpClient::Form* form, const char* key, int value, const std::vector<SelectorRow>& table)
{
    for (const SelectorRow& row : table) {
        if (row.value == value) {
            form->emplace(key, row.code);
            return;
        }
    }
}

} // namespace RefDataForm
