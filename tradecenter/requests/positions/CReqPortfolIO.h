#pragma once

#include "CPositionRequest.h"

#include <string>

// Positions and totals of the standard and global accounts.
class KESTTRADECENTER_EXPORT CReqPortfolIO : public CPositionRequest
{
    Q_OBJECT
public:
    CReqPortfolIO(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent);
    ~CReqPortfolIO() override;

    std::string token;
    std::string tradeToken;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
