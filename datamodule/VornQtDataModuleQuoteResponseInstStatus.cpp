/*
 * Builds the instrument status reply: the two macros supply bodies for what the header declares,
 * and the fill reads the pointer as VexaDataModuleQuoteResponseInstStatus.
 */
#include "VornQtDataModuleQuoteResponseInstStatus.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseInstStatusContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseInstStatus)

void VornQtDataModuleQuoteResponseInstStatus::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseInstStatus>(data);
}

} // namespace Tavrel::DataModuleQt
