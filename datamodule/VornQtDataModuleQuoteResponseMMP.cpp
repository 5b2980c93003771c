#include "VornQtDataModuleQuoteResponseMMP.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseMMPContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseMMP)

} // namespace Tavrel::DataModuleQt
