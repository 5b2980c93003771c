/*
 * Lets a request send itself when its own signal_Request is emitted.
 */
#include "CPositionRequest.h"

CPositionRequest::CPositionRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                                   CHttpRequest* parent)
    : CTradeRequest(url, isPost, std::move(component), parent)
{
    connect(this, &CHttpRequest::signal_Request, this, &CPositionRequest::Slot_Request);
}

CPositionRequest::~CPositionRequest() = default;

void CPositionRequest::Slot_Request()
{
    if (m_released)
        return;
    // Set before Request() so that a signal arriving during the call cannot send again; nothing
    // here clears it.
    m_released = true;
    Request();
}
