/*
 * Runs the record-definition macro once for each of the three record classes in the included
 * header: two K-line bars and an instrument entry.
 */
#include "keststock/VornQtDataModuleKestStockResponseContent.h"

#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleKestStockResponseKLineContent)
VORNQT_DEFINE_RECORD(VornQtDataModuleKestStockResponseHisKLineContent)
VORNQT_DEFINE_RECORD(VornQtDataModuleKestStockResponseInstrumentListContent)

} // namespace Tavrel::DataModuleQt
