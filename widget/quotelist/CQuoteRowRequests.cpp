/*
 * Owns one request object per instrument from Make until Clear or the destructor. m_shown decides
 * whether Subscribe sends the request at once or leaves it to a later SetShown(true), so a row may
 * be added before or after the list appears.
 */
#include "CQuoteRowRequests.h"

#include "CRequestObj.h"

CQuoteRowRequests::~CQuoteRowRequests()
{
    Clear();
}

CRequestObj* CQuoteRowRequests::Make(const instrument_key& key, ERequestType kind)
{
    CRequestObj* request = CQuoteFactory::CreateObj(kind);
    // Checked before the map is touched, so a failed creation leaves an earlier object of the key
    // in place.
    if (!request)
        return nullptr;
    CRequestObj*& slot = m_requests[key];
    CQuoteFactory::DestroyObj(slot); // a key listed twice keeps one object
    slot = request;
    return request;
}

void CQuoteRowRequests::Subscribe(const instrument_key& key)
{
    CRequestObj* request = Find(key);
    if (request && m_shown)
        request->Request(key.exchange, key.code);
}

void CQuoteRowRequests::SetShown(bool shown)
{
    // A repeated call ends here, so rows already requested are not requested again.
    if (shown == m_shown)
        return;
    m_shown = shown;
    for (const auto& [key, request] : m_requests) {
        if (shown)
            request->Request(key.exchange, key.code);
        else
            request->CancelRequest();
    }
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
