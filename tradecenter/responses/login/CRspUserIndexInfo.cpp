/*
 * Reads four texts from the reply data through a key table. They stay text, so flags must be
 * compared with strings such as "0", not with numbers.
 */
#include "CRspUserIndexInfo.h"

namespace {

const CTradeResponse::TextKey<CRspUserIndexInfo> kOwnKeys[] = {
    {"set_trade_pwd", &CRspUserIndexInfo::set_trade_pwd},
    {"saxo_login", &CRspUserIndexInfo::saxo_login},
    {"trade_account", &CRspUserIndexInfo::trade_account},
    {"saxo_login_url", &CRspUserIndexInfo::saxo_login_url},
};

} // namespace

void CRspUserIndexInfo::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspUserIndexInfo::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    ReadTexts(data, *this, kOwnKeys);
}
