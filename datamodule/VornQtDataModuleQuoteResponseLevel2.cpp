#include "VornQtDataModuleQuoteResponseLevel2.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseLevel2Content)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseLevel2)

} // namespace Tavrel::DataModuleQt
