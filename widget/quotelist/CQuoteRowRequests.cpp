#include "CQuoteRowRequests.h"

#include "CRequestObj.h"

CQuoteRowRequests::~CQuoteRowRequests()
{
    Clear();
}

CRequestObj* CQuoteRowRequests::Make(const instrument_key& key, ERequestType kind)
{
    CRequestObj* request = CQuoteFactory::CreateObj(kind);
    if (!request)
        return nullptr;
    CRequestObj*& slot = m_requests[key];
    CQuoteFactory::DestroyObj(slot); // a key listed twice keeps one object
    slot = request;
    return request;
}

void CQuoteRowRequests::Clear()
{
    for (const auto& entry : m_requests) {
        QObject::disconnect(entry.second, nullptr, m_receiver, nullptr);
        CQuoteFactory::DestroyObj(entry.second); // cancels first
    }
    m_requests.clear();
}

CRequestObj* CQuoteRowRequests::Find(const instrument_key& key) const
{
    const auto found = m_requests.find(key);
    return found == m_requests.end() ? nullptr : found->second;
}
