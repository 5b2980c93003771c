#pragma once

#include "CHttpRequest.h"
#include "kestquotecenter_export.h"

#include <memory>
#include <string>

// Saves the price alert of one stock, new or changed: the service knows an alert by its
// stock. A condition left empty is not set.
class KESTQUOTECENTER_EXPORT CReqWarningModify : public CHttpRequest
{
    Q_OBJECT
public:
    CReqWarningModify(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      CHttpRequest* parent = nullptr);
    ~CReqWarningModify() override;

    std::string m_strToken;
    std::string m_strExchange;
    std::string m_strSymbol;
    std::string m_strZd; // the price rises to
    std::string m_strDd; // the price falls to
    std::string m_strZf; // the day's rise exceeds, in percent
    std::string m_strDf; // the day's fall exceeds, in percent
    // 0 reminds once, 1 once every day. Another value is refused: the call is not sent
    // and ends with QNetworkReply::ProtocolInvalidOperationError.
    int m_nFrequency = 0;

protected:
    void ToForm(QtHttpClient::Form* form) override;
    std::optional<Refusal> RefusalToSend() const override;
};
