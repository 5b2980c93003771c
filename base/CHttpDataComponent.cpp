#include "CHttpDataComponent.h"

std::weak_ptr<CHttpResponse> CHttpDataComponent::FindResponse(CHttpRequest* request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_requestLinks.find(request);
    return it == m_requestLinks.end() ? std::weak_ptr<CHttpResponse>() : it->second;
}

void CHttpDataComponent::RemoveRequest(CHttpRequest* request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLinks.erase(request);
    }
    // Deferred: the caller is normally the request's own reply handler, still inside
    // the emission chain of its client and network reply.
    if (request)
        request->deleteLater();
}
