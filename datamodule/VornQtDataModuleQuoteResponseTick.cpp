#include "VornQtDataModuleQuoteResponseTick.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseTickContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseTick)

} // namespace Tavrel::DataModuleQt
