/*
 * Reads a page of saved alerts through AlertListReader::Read, driven by a table of keys.
 */
#include "CRspWarningLists.h"

#include "AlertListReader.h"

namespace {

using Warning = CRspWarningLists::StWarning;

// Read deduces the table's length from its type, so another text field needs just a member and a
// row here.
const RefDataReader::TextKey<Warning> kWarningKeys[] = {
    {"symbol", &Warning::symbol},
    {"name", &Warning::name},
    {"exchange", &Warning::exchange},
    {"market", &Warning::market},
    {"ei", &Warning::ei},
    {"level", &Warning::level},
    {"trade_able", &Warning::trade_able},
    {"frequency", &Warning::frequency},
    {"zd", &Warning::zd},
    {"dd", &Warning::dd},
    {"zf", &Warning::zf},
    {"df", &Warning::df},
};

} // namespace

void CRspWarningLists::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    AlertListReader::Read(*this, data, list, kWarningKeys);
}
