#pragma once

#include "RefDataForm.h"

#include <string>
#include <vector>

// What the price-alert requests share in their forms.
namespace AlertForm {

// "frequency" of a saved alert: 0 reminds only once, 1 once every day.
extern const std::vector<RefDataForm::SelectorRow> kFrequencies;

// "token", "page" and "page_size" of the two paged lists.
void AddPage(QtHttpClient::Form* form, const std::string& token, int page, int pageSize);

} // namespace AlertForm
