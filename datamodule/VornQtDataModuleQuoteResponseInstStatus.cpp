#include "VornQtDataModuleQuoteResponseInstStatus.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseInstStatusContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseInstStatus)

} // namespace Tavrel::DataModuleQt
