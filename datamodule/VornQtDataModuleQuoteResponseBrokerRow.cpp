#include "VornQtDataModuleQuoteResponseBrokerRow.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseBrokerRowContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseBrokerRow)

} // namespace Tavrel::DataModuleQt
