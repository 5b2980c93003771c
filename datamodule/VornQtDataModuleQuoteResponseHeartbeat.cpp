/*
 * Handles the keep-alive reply, which is complete without any data: filling it means emptying it.
 */
#include "VornQtDataModuleQuoteResponseHeartbeat.h"

namespace Tavrel::DataModuleQt {

// Declaring the copy operations suppresses the implicit moves, so a std::move of this record
// copies it.
VornQtDataModuleQuoteResponseHeartbeatContent::VornQtDataModuleQuoteResponseHeartbeatContent() = default;
VornQtDataModuleQuoteResponseHeartbeatContent::VornQtDataModuleQuoteResponseHeartbeatContent(
    const VornQtDataModuleQuoteResponseHeartbeatContent& other) = default;
VornQtDataModuleQuoteResponseHeartbeatContent& VornQtDataModuleQuoteResponseHeartbeatContent::operator=(
    const VornQtDataModuleQuoteResponseHeartbeatContent& other) = default;
VornQtDataModuleQuoteResponseHeartbeatContent::~VornQtDataModuleQuoteResponseHeartbeatContent() = default;

VornQtDataModuleQuoteResponseHeartbeat::VornQtDataModuleQuoteResponseHeartbeat() = default;
VornQtDataModuleQuoteResponseHeartbeat::VornQtDataModuleQuoteResponseHeartbeat(
    const VornQtDataModuleQuoteResponseHeartbeat& other) = default;
VornQtDataModuleQuoteResponseHeartbeat& VornQtDataModuleQuoteResponseHeartbeat::operator=(
    const VornQtDataModuleQuoteResponseHeartbeat& other) = default;
VornQtDataModuleQuoteResponseHeartbeat::~VornQtDataModuleQuoteResponseHeartbeat() = default;

void VornQtDataModuleQuoteResponseHeartbeat::FillDataWithData(void*)
{
    // The pointer is not looked at, so null will do. Clearing still matters when the object is
    // reused, as whatever an earlier fill left behind would otherwise stay.
    Clear();
}

} // namespace Tavrel::DataModuleQt
