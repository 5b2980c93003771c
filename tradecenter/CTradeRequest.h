#pragma once

#include "CHttpRequest.h"
#include "kesttradecenter_export.h"

#include <QNetworkReply>

#include <memory>
#include <optional>
#include <string>

class CHttpDataComponent;

// Base of the trading back ends' request classes. A call that carries a password goes
// out only over https, or over plain http to a loopback host, and only while the
// deployment's password prefix is configured; otherwise nothing is sent and the call
// ends with SigReply and SigResponse carrying one of the codes below, as any failed
// transfer does, and the request is removed.
class KESTTRADECENTER_EXPORT CTradeRequest : public CHttpRequest
{
    Q_OBJECT
public:
    // The address is plain http to a host other than a loopback host.
    static constexpr int kInsecurePasswordUrl = QNetworkReply::ProtocolUnknownError;
    // The deployment settings give no password prefix.
    static constexpr int kNoPasswordPrefix = QNetworkReply::OperationCanceledError;

    ~CTradeRequest() override;

protected:
    enum class Carries { Plain, Password };

    CTradeRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                  CHttpRequest* parent, Carries carries = Carries::Plain);

    std::optional<Refusal> RefusalToSend() const override;

private:
    friend class CTradeForm;

    // Why a password may not go out to this address now, or nothing.
    std::optional<Refusal> PasswordRefusal() const;

    std::string m_url;
    Carries m_carries;
};
