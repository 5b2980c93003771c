#pragma once

#include "CHttpDataComponent.h"
#include "TradeCallTable.h"
#include "TradeReplyAccess.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace DemoTest {

// The client's own readers of the trade replies (the trade center's response classes), as
// the client's registry hands them out.
class TradeReaders
{
public:
    TradeReaders() : m_registry(std::make_shared<CHttpDataComponent>())
    {
        TradeCalls::RegisterAll(*m_registry, [](ApiUrlCfg::ApiUrlSection, const std::string& key) {
            return "http://127.0.0.1:9/" + key;
        });
    }

    // A reply read without its request.
    template <class Response>
    std::shared_ptr<Response> Read(const QByteArray& body)
    {
        auto response = m_registry->GetResponse<Response>().lock();
        TradeReplyAccess::Parse(*response, body.toStdString(), nullptr);
        return response;
    }

    // A per-symbol reply, read as the answer to its request of symbol and exchange.
    template <class Request, class Response, class Get>
    auto ReadSymbol(const QByteArray& body, const char* symbol, const char* exchange, Get get)
    {
        auto response = m_registry->GetResponse<Response>().lock();
        Request& request = m_registry->GetRequest<Request>();
        request.symbol = symbol;
        request.exchange = exchange;
        TradeReplyAccess::Parse(*response, body.toStdString(), &request);
        m_registry->RemoveRequest(&request);
        return ((*response).*get)(symbol, exchange);
    }

    // A list kept per request (history, new-share applications): the list of the request the
    // reply answers, taken with get.
    template <class Request, class Response, class Get>
    auto ReadList(const QByteArray& body, Get get)
    {
        auto response = m_registry->GetResponse<Response>().lock();
        Request& request = m_registry->GetRequest<Request>();
        TradeReplyAccess::Parse(*response, body.toStdString(), &request);
        auto list = ((*response).*get)(request.GetReqId());
        m_registry->RemoveRequest(&request);
        return list;
    }

private:
    std::shared_ptr<CHttpDataComponent> m_registry;
};

} // namespace DemoTest
