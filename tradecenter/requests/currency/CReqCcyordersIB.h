#pragma once

#include "CTradeRequest.h"

#include <string>

// Currency-exchange records of the IB account over a date range.
class KESTTRADECENTER_EXPORT CReqCcyordersIB : public CTradeRequest
{
    Q_OBJECT
public:
    CReqCcyordersIB(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent);
    ~CReqCcyordersIB() override;

    std::string token;
    std::string from_date;
    std::string to_date;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
