/*
 * Declares a request whose only input is one public number, to be set before the request is sent.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// The boards of one board kind.
class KESTQUOTECENTER_EXPORT CReqBoardList : public CHttpRequest
{
    Q_OBJECT
public:
    CReqBoardList(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent = nullptr);
    ~CReqBoardList() override;

    // A request left untouched asks for type 1.
    int m_nType = 1;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
