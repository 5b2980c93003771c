#pragma once

#include "CTradeResponse.h"

#include <string>

// Trade-password and web-login state of the ST account ("0": still to do).
class KESTTRADECENTER_EXPORT CRspUserIndexInfo : public CTradeResponse
{
public:
    std::string set_trade_pwd;
    std::string saxo_login;
    std::string trade_account;
    std::string saxo_login_url;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
