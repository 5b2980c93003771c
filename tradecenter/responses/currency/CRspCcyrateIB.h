#pragma once

#include "CTradeResponse.h"

#include <string>

// Rate of the asked currency pair: units of the target currency for one of the source.
class KESTTRADECENTER_EXPORT CRspCcyrateIB : public CTradeResponse
{
public:
    const std::string GetRate() const;

    std::string rate;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
