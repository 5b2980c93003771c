#include "VornQtDataModuleQuoteResponseStatic.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo)
VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseStaticContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseStatic)

} // namespace Tavrel::DataModuleQt
