#pragma once

#include "CTradeRequest.h"

#include <string>

// Finished new-share offers of a kind the back end defines.
class KESTTRADECENTER_EXPORT CReqIPOFinishLists : public CTradeRequest
{
    Q_OBJECT
public:
    CReqIPOFinishLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                       CHttpRequest* parent);
    ~CReqIPOFinishLists() override;

    // The id under which the response keeps this call's result; unique in the process.
    unsigned int GetReqId();

    std::string token;
    int type = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
