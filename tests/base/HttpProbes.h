#pragma once

#include "CHttpRequest.h"
#include "CHttpResponse.h"

#include <QJsonObject>

#include <atomic>
#include <memory>
#include <string>

class CHttpDataComponent;

// A request that sends the fields it is given and counts its destructions.
class ProbeRequest : public CHttpRequest
{
public:
    ProbeRequest(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component, QObject* parent)
        : CHttpRequest(url, isPost, std::move(component), parent), url(url), isPost(isPost)
    {
    }
    ~ProbeRequest() override { ++destroyed; }

    QtHttpClient::Form fields;
    const std::string url;
    const bool isPost;
    static inline std::atomic<int> destroyed{0};

protected:
    void ToForm(QtHttpClient::Form* form) override { form->insert(fields.begin(), fields.end()); }
};

// Request types that differ only in name, so one registry can hold several routes.
template <int N>
class TaggedRequest : public ProbeRequest
{
public:
    using ProbeRequest::ProbeRequest;
};

// A response that records what its data hook saw.
class ProbeResponse : public CHttpResponse
{
public:
    int dataCalls = 0;
    std::string name;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest*) override
    {
        ++dataCalls;
        GetStr(data, "name", name);
    }
};

class OtherResponse : public CHttpResponse
{
protected:
    void ParseDatainJson(const QJsonObject*, const CHttpRequest*) override {}
};
