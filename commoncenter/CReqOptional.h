#pragma once

#include "CHttpRequest.h"
#include "kestcommoncenter_export.h"

#include <memory>
#include <string>
#include <vector>

class CHttpDataComponent;

// Base of the three calls that change the watch list. Sends "token", "symbol" (the
// symbols joined by ",") and "top" (the pinned symbols joined by ",").
class KESTCOMMONCENTER_EXPORT CReqOptional : public CHttpRequest
{
    Q_OBJECT
public:
    CReqOptional(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                 QObject* parent = nullptr);

    std::string token;                // login token of the current broker
    std::vector<std::string> symbols; // the instruments concerned, in order
    std::vector<std::string> tops;    // the pinned instruments, in order

protected:
    void ToForm(QtHttpClient::Form* form) override;
};

// Adds instruments to the watch list.
class KESTCOMMONCENTER_EXPORT CReqOptionalAdd : public CReqOptional
{
    Q_OBJECT
public:
    using CReqOptional::CReqOptional;
};

// Removes instruments from the watch list.
class KESTCOMMONCENTER_EXPORT CReqOptionalDel : public CReqOptional
{
    Q_OBJECT
public:
    using CReqOptional::CReqOptional;
};

// Replaces the watch list: its order and its pinned entries.
class KESTCOMMONCENTER_EXPORT CReqOptionalModify : public CReqOptional
{
    Q_OBJECT
public:
    using CReqOptional::CReqOptional;
};

// Fetches the watch list; sends "token" alone.
class KESTCOMMONCENTER_EXPORT CReqOptionalLists : public CHttpRequest
{
public:
    CReqOptionalLists(const std::string& url, bool isPost, std::weak_ptr<CHttpDataComponent> component,
                      QObject* parent = nullptr);

    std::string token; // login token of the current broker

protected:
    void ToForm(QtHttpClient::Form* form) override;
};
