/*
 * Implements the static data reply, its record and the nested trade time record; the rows come
 * from the internal static reply, copied or, when taking data, moved.
 */
#include "VornQtDataModuleQuoteResponseStatic.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo)
VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseStaticContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseStatic)

void VornQtDataModuleQuoteResponseStatic::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseStatic>(data);
}

} // namespace Tavrel::DataModuleQt
