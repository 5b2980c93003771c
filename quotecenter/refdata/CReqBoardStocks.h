/*
 * Adds two public inputs to the common request, both to be filled before it is sent.
 */
#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// The stocks of one board.
class KESTQUOTECENTER_EXPORT CReqBoardStocks : public CHttpRequest
{
    Q_OBJECT
public:
    CReqBoardStocks(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                    CHttpRequest* parent = nullptr);
    ~CReqBoardStocks() override;

    int m_nType = 1;
    // Empty until the caller sets it, whereas m_nType has a usable number from the start.
    std::string m_strCode;

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
