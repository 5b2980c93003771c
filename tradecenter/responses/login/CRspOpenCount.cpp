/*
 * Turns the account-opening reply into a map from brokerage to its state, plus one recommended
 * brokerage. Both the recommendation and the list elements go through BrokerOf, which maps the
 * server's text to the enum. The parse step writes the map entry by entry, so it does not touch
 * the entry of a brokerage that the reply leaves out.
 */
#include "CRspOpenCount.h"

#include <optional>

namespace {

const struct
{
    const char* text;
    CRspOpenCount::EBokerType broker;
} kBrokerTexts[] = {
    {"KestHongKong", CRspOpenCount::HongKong},
    {"KestInternational", CRspOpenCount::International},
    {"KestInteractive", CRspOpenCount::Interactive},
};

// Exact match only; other brokers (and other spellings) are not ours to report on.
std::optional<CRspOpenCount::EBokerType> BrokerOf(const std::string& text)
{
    for (const auto& entry : kBrokerTexts) {
        if (text == entry.text)
            return entry.broker;
    }
    return std::nullopt;
}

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

// When this returns false, info is left untouched, so test the result before using it.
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

void CRspOpenCount::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    if (status != 0.0)
        return; // a refused call reports nothing

    std::string recommended;
    GetStr(data, "recommend_broker", recommended);
    // A text missing from the table falls back to Interactive: "KestHongKong" gives HongKong,
    // while "kesthongkong" gives Interactive.
    recommend_broker = BrokerOf(recommended).value_or(Interactive);

    const auto records = ReadList<StOpenAccountInfo>(data, "account_lists", [this](const QJsonObject* item,
                                                                                    StOpenAccountInfo& record) {
        ReadTexts(item, record, kStOpenAccountInfoKeys);
        // status_num is an int, so the text table cannot carry it. The local starts at 0 for each
        // element, so no number carries over from the one before.
        int number = 0;
        GetInt(item, "status_num", number);
        record.status_num = number;
    });
    // A later element of the same brokerage wins. An element of a brokerage we do not know
    // must not overwrite the state of one we do.
    for (const StOpenAccountInfo& record : records) {
        if (const std::optional<EBokerType> broker = BrokerOf(record.broker))
            account_lists[*broker] = record;
    }
}
