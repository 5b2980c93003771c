/*
 * Holds the ST messages of one reply as plain text records; created_time is also text, so sorting
 * by it compares characters, not times.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>
#include <vector>

// Messages of the ST account.
class KESTTRADECENTER_EXPORT CRspMessageListsST : public CTradeResponse
{
public:
    struct StMessageListST
    {
        std::string id;
        std::string title;
        std::string content;
        std::string created_time;
        std::string type;
    };

    std::vector<StMessageListST> list;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
