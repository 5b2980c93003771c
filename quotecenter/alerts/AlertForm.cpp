/*
 * Holds the frequency table that CReqWarningModify checks and sends by, and the paging fields of
 * the two list requests.
 */
#include "AlertForm.h"

namespace AlertForm {

const std::vector<RefDataForm::SelectorRow> kFrequencies = {{0, "ONLY_ONE"}, {1, "EVERYDAY_ONE_TIME"}};

void AddPage(QtHttpClient::Form* form, const std::string& token, int page, int pageSize)
{
    RefDataForm::AddText(form, "token", token);
    RefDataForm::AddNumber(form, "page", page);
    RefDataForm::AddNumber(form, "page_size", pageSize);
}

} // namespace AlertForm
