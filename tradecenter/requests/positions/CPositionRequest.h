#pragma once

#include "CTradeRequest.h"

#include <memory>
#include <string>

// Base of the position and portfolio requests, the ones that may be handed to
// DelayRequest: each sends itself when its signal_Request() is emitted, in its own
// thread (queued there when the signal comes from another thread). It goes out once
// however often the signal comes.
class KESTTRADECENTER_EXPORT CPositionRequest : public CTradeRequest
{
    Q_OBJECT
public:
    ~CPositionRequest() override;

protected:
    CPositionRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                     CHttpRequest* parent);

private slots:
    void Slot_Request();

private:
    bool m_released = false;
};
