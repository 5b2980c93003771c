#include "VornQtDataModuleQuoteResponseKLine.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseKLineContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseKLine)

} // namespace Tavrel::DataModuleQt
