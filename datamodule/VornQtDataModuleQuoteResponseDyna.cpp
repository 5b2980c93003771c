#include "VornQtDataModuleQuoteResponseDyna.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseDynaContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseDyna)

} // namespace Tavrel::DataModuleQt
