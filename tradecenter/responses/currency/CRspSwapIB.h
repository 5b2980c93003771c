/*
 * Declares a reply with one text member, open both directly and through a getter that returns a
 * copy.
 */
#pragma once

#include "CTradeResponse.h"

#include <string>

// Number of the currency-exchange order.
class KESTTRADECENTER_EXPORT CRspSwapIB : public CTradeResponse
{
public:
    const std::string GetOrderNoIB() const;

    std::string order_no;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
