#include "CRspOpenCount.h"

namespace {

const CTradeResponse::TextKey<CRspOpenCount::StOpenAccountInfo> kStOpenAccountInfoKeys[] = {
    {"uid", &CRspOpenCount::StOpenAccountInfo::uid},
    {"status", &CRspOpenCount::StOpenAccountInfo::status},
    {"account_type", &CRspOpenCount::StOpenAccountInfo::account_type},
    {"broker", &CRspOpenCount::StOpenAccountInfo::broker},
    {"broker_name", &CRspOpenCount::StOpenAccountInfo::broker_name},
    {"trade_account", &CRspOpenCount::StOpenAccountInfo::trade_account},
    {"open_url", &CRspOpenCount::StOpenAccountInfo::open_url},
};

} // namespace

bool CRspOpenCount::GetOpenAccountDetail(EBokerType broker, StOpenAccountInfo& info)
{
    const auto it = account_lists.find(broker);
    if (it == account_lists.end())
        return false;
    info = it->second;
    return true;
}

CRspOpenCount::EBokerType CRspOpenCount::GetRecomendBroker()
{
    return recommend_broker;
}

void CRspOpenCount::ResetForReply()
{
    ResetKeeping(*this, &CRspOpenCount::account_lists);
}

void CRspOpenCount::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
