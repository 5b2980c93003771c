#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// One of the selection lists, by the back end's list kind.
class KESTQUOTECENTER_EXPORT CReqSelectLists : public CHttpRequest
{
    Q_OBJECT
public:
    CReqSelectLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent = nullptr);
    ~CReqSelectLists() override;

    int m_nType = 1;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
