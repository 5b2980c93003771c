/*
 * The token is the one input of this request; it starts empty and has to be set before ToForm
 * builds the form.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// The markets the back end lists.
class KESTQUOTECENTER_EXPORT CReqMarketLists : public CHttpRequest
{
    Q_OBJECT
public:
    CReqMarketLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent = nullptr);
    ~CReqMarketLists() override;

    std::string m_strToken;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
