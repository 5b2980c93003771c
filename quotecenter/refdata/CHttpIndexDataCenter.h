#pragma once

#include "kestquotecenter_export.h"

#include <memory>

class CHttpDataComponent;
class CReqIndex;
class CRspIndex;

// The world-index request center of the status bar: a registry of its own holding the
// one request kind, at the address of key "index" in section "sina_index".
class KESTQUOTECENTER_EXPORT CHttpIndexDataCenter
{
public:
    CHttpIndexDataCenter();
    ~CHttpIndexDataCenter();

    // The one reply object every world-index request is read into.
    std::weak_ptr<CRspIndex> GetIndex();
    // A new request, owned by the registry until its reply has been handled.
    CReqIndex& RequestIndex();

private:
    std::shared_ptr<CHttpDataComponent> m_pDataComponent;
};
