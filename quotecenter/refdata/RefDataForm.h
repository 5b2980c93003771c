#pragma once

#include "QtHttpClientForm.h"

#include <string>
#include <vector>

// How the reference-data requests write their fields into a form: texts unchanged,
// numbers as plain decimal text, lists joined by ",", selectors through a table of the
// request kind (a value outside the table adds no pair). A key given twice keeps its
// first value, as the form does.
namespace RefDataForm {

struct SelectorRow
{
    int value;
    const char* code;
};

// "exchange" of the mainland instrument list.
extern const std::vector<SelectorRow> kGetListExchanges;
// "exchange" of the ETF choices and of the risk-warning list.
extern const std::vector<SelectorRow> kEtfExchanges;
// "exchange" of a market's home page: the same exchanges numbered differently.
extern const std::vector<SelectorRow> kMarketHomeExchanges;

void AddText(QtHttpClient::Form* form, const char* key, const std::string& value);
void AddNumber(QtHttpClient::Form* form, const char* key, int value);
void AddJoined(QtHttpClient::Form* form, const char* key, const std::vector<std::string>& values);
void AddSelected(QtHttpClient::Form* form, const char* key, int value, const std::vector<SelectorRow>& table);

} // namespace RefDataForm
