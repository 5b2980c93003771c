#pragma once

#include "CTradeResponse.h"

#include <string>

// Terms of repaying a currency in debt: exchange amount of ccy at rate.
class KESTTRADECENTER_EXPORT CRspInstantRepayIB : public CTradeResponse
{
public:
    std::string ccy;
    std::string amount;
    std::string rate;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
