#pragma once

#include "Any.h"
#include "CHttpRequest.h"
#include "CHttpResponse.h"
#include "kestbase_export.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>

// The typed request registry of one request center. For each registered pair of a
// request class and a response class it keeps a factory of new requests bound to their
// URL and method, and one response object into which every reply of that kind is parsed.
//
// Must be owned by a std::shared_ptr before Register is called. Types are keyed by
// their typeid name, so that a lookup compiled into one library finds the entry that
// another library registered. The tables are guarded by a mutex: requests may be made
// from several threads, each request then being sent and answered in its own thread.
class KESTBASE_EXPORT CHttpDataComponent : public std::enable_shared_from_this<CHttpDataComponent>
{
public:
    CHttpDataComponent() = default;
    CHttpDataComponent(const CHttpDataComponent&) = delete;
    CHttpDataComponent& operator=(const CHttpDataComponent&) = delete;

    // The first registration of a request type, and the first response object of a
    // response type, stay; later ones are dropped. Throws std::bad_weak_ptr when no
    // shared_ptr owns the registry.
    template <class TReq, class TRsp>
    void Register(const std::string& url, bool isPost);

    // A new request of a registered type, linked to the response object of its kind and
    // owned by the registry until its reply has been handled (or forever, if never sent).
    // Throws std::out_of_range for a type that was never registered; nothing is created.
    template <class TReq>
    TReq& GetRequest();

    // The response object of a registered type; empty for a type that was never
    // registered or whose stored object is of another type.
    template <class TRsp>
    std::weak_ptr<TRsp> GetResponse();

    // The response object linked to request; empty when it has no link.
    std::weak_ptr<CHttpResponse> FindResponse(CHttpRequest* request);
    // Unlinks request and deletes it from the event loop of its thread; null does nothing.
    void RemoveRequest(CHttpRequest* request);

private:
    template <class TReq, class TRsp>
    TReq& CreateRequest(const std::string& url, bool isPost);

    std::mutex m_mutex;
    std::map<std::string, Any> m_requestFactories;
    std::map<CHttpRequest*, std::weak_ptr<CHttpResponse>> m_requestLinks;
    std::map<std::string, std::shared_ptr<CHttpResponse>> m_responses;
};

template <class TReq, class TRsp>
void CHttpDataComponent::Register(const std::string& url, bool isPost)
{
    const std::weak_ptr<CHttpDataComponent> self = shared_from_this();
    std::function<TReq&()> factory = [url, isPost, self]() -> TReq& {
        const std::shared_ptr<CHttpDataComponent> registry = self.lock();
        if (!registry)
            throw std::bad_weak_ptr();
        return registry->template CreateRequest<TReq, TRsp>(url, isPost);
    };

    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestFactories.emplace(typeid(TReq).name(), Any(std::move(factory)));
    const std::string responseName = typeid(TRsp).name();
    if (m_responses.find(responseName) == m_responses.end())
        m_responses.emplace(responseName, std::make_shared<TRsp>());
}

template <class TReq>
TReq& CHttpDataComponent::GetRequest()
{
    const std::string name = typeid(TReq).name();
    std::function<TReq&()> factory;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_requestFactories.find(name);
        if (it == m_requestFactories.end())
            throw std::out_of_range("CHttpDataComponent: request type is not registered: " + name);
        factory = it->second.template Cast<std::function<TReq&()>>();
    }
    return factory();
}

template <class TRsp>
std::weak_ptr<TRsp> CHttpDataComponent::GetResponse()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_responses.find(typeid(TRsp).name());
    if (it == m_responses.end())
        return {};
    return std::dynamic_pointer_cast<TRsp>(it->second);
}

template <class TReq, class TRsp>
TReq& CHttpDataComponent::CreateRequest(const std::string& url, bool isPost)
{
    std::unique_ptr<TReq> request(new TReq(url, isPost, weak_from_this(), nullptr));
    const std::weak_ptr<CHttpResponse> response = GetResponse<TRsp>();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestLinks.emplace(static_cast<CHttpRequest*>(request.get()), response);
    return *request.release();
}
