/*
 * Writes the form fields of the watch-list requests: the token, and for CReqOptional also its
 * symbols and tops as comma-separated text.
 */
#include "CReqOptional.h"

#include <utility>

namespace {

std::string Join(const std::vector<std::string>& items)
{
    std::string joined;
    for (const std::string& item : items) {
        // Addresses are compared, not texts, so a repeated value keeps its comma: {"1", "1"} gives
        // "1,1". An empty vector never gets here and gives an empty string.
        if (&item != &items.front())
            joined += ',';
        joined += item;
    }
    return joined;
}

} // namespace

CReqOptional::CReqOptional(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                           QObject* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

void CReqOptional::ToForm(QtHttpClient::Form* form)
{
    form->emplace("token", token);
    form->emplace("symbol", Join(symbols));
    form->emplace("top", Join(tops));
}

CReqOptionalLists::CReqOptionalLists(const std::string& url, bool isPost,
                                     std::weak_ptr<CHttpDataComponent> component, QObject* parent)
    : CHttpRequest(url, isPost, std::move(component), parent)
{
}

void CReqOptionalLists::ToForm(QtHttpClient::Form* form)
{
    form->emplace("token", token);
}
