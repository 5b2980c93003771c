#include "VornQtDataModuleQuoteResponseKLineIndicat.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseKLineIndicatContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseKLineIndicat)

} // namespace Tavrel::DataModuleQt
