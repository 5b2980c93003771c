#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "vornqtdatamodulemarket_export.h"

namespace Tavrel::DataModuleQt {

// The heartbeat carries no rows; its record has no fields and an empty text.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseHeartbeatContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VornQtDataModuleQuoteResponseHeartbeatContent();
    VornQtDataModuleQuoteResponseHeartbeatContent(const VornQtDataModuleQuoteResponseHeartbeatContent& other);
    VornQtDataModuleQuoteResponseHeartbeatContent& operator=(const VornQtDataModuleQuoteResponseHeartbeatContent& other);
    ~VornQtDataModuleQuoteResponseHeartbeatContent() override;
};

// The server's keep-alive answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseHeartbeat
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseHeartbeatContent>
{
public:
    VornQtDataModuleQuoteResponseHeartbeat();
    VornQtDataModuleQuoteResponseHeartbeat(const VornQtDataModuleQuoteResponseHeartbeat& other);
    VornQtDataModuleQuoteResponseHeartbeat& operator=(const VornQtDataModuleQuoteResponseHeartbeat& other);
    ~VornQtDataModuleQuoteResponseHeartbeat() override;

    // Only empties the reply: the heartbeat carries neither rows nor a sub type or service error.
    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
