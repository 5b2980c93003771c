/*
 * Turns the type and status texts of a fund record into a direction and a display wording. The
 * direction is needed first, because the wording of an approved movement depends on it.
 */
#include "CashMovement.h"

#include <algorithm>

namespace {

const char kUnknown[] = "未知";

std::string AsciiUpper(std::string text)
{
    // Changes a to z only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
    // through; "rej" becomes "REJ".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

} // namespace

CashIO::Type CashMovement::TypeOf(const std::string& type)
{
    if (type == "1")
        return CashIO::In;
    if (type == "2")
        return CashIO::Out;
    return CashIO::Other;
}

std::string CashMovement::StatusText(const std::string& status, CashIO::Type type)
{
    struct Wording
    {
        const char* code;
        const char* text;
    };
    // Codes must be in upper case here, as they are compared with the converted text.
    static const Wording kWordings[] = {
        {"N", "审核中"}, {"REJ", "已驳回"}, {"W", "待支付"}, {"P", "待入账"}, {"D", "审核通过"},
    };
    const std::string code = AsciiUpper(status);
    // Kept out of the table because its wording varies; with neither direction it ends as
    // kUnknown.
    if (code == "Y") {
        switch (type) {
        case CashIO::In:
            return "已入金";
        case CashIO::Out:
            return "已出金";
        default:
            return kUnknown;
        }
    }
    for (const Wording& wording : kWordings) {
        if (code == wording.code)
            return wording.text;
    }
    return kUnknown;
}
