#pragma once

#include "CTradeResponse.h"

#include <map>
#include <string>

// Account-opening state per brokerage and the brokerage recommended to the user.
class KESTTRADECENTER_EXPORT CRspOpenCount : public CTradeResponse
{
public:
    // The brokerages that the account-opening reply reports on.
    enum EBokerType : int {
        HongKong = 0,      // "KestHongKong"
        International = 1, // "KestInternational"
        Interactive = 2,   // "KestInteractive"
    };

    struct StOpenAccountInfo
    {
        std::string uid;
        std::string status;
        std::string account_type;
        std::string broker;
        std::string broker_name;
        std::string trade_account;
        std::string open_url;
        int status_num = 0;
    };

    // Copies the state of broker into info and returns true, when a reply listed it.
    bool GetOpenAccountDetail(EBokerType broker, StOpenAccountInfo& info);
    EBokerType GetRecomendBroker();

    std::map<EBokerType, StOpenAccountInfo> account_lists;
    EBokerType recommend_broker = Interactive;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
