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
// deployment's password prefix is configured. A call whose form holds a money value or
// a side that cannot go out exactly as given (see CTradeForm) does not go out either.
// A refused call sends nothing; it ends with SigReply and SigResponse carrying one of
// the codes below and a text saying why, as any failed transfer does, and the request
// is removed.
class KESTTRADECENTER_EXPORT CTradeRequest : public CHttpRequest
{
    Q_OBJECT
public:
    // The address is plain http to a host other than a loopback host.
    static constexpr int kInsecurePasswordUrl = QNetworkReply::ProtocolUnknownError;
    // The deployment settings give no password prefix.
    static constexpr int kNoPasswordPrefix = QNetworkReply::OperationCanceledError;
    // A field cannot go out as given; the text names it.
    static constexpr int kInvalidField = QNetworkReply::ProtocolInvalidOperationError;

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
    // Refuses the call for a field of its form; the first reason given is kept.
    void RefuseField(std::string reason);

    std::string m_url;
    Carries m_carries;
    std::optional<Refusal> m_fieldRefusal;
};
