#pragma once

#include "CTradeResponse.h"

#include <string>

// A picture verification code, as Base64 text of an image file.
class KESTTRADECENTER_EXPORT CRspImageCode : public CTradeResponse
{
public:
    std::string image_code;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
