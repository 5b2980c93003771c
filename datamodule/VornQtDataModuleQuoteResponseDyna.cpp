/*
 * Turns a decoded snapshot reply into records of this module; the class named in the template
 * argument must match what the pointer really refers to.
 */
#include "VornQtDataModuleQuoteResponseDyna.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseDynaContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseDyna)

void VornQtDataModuleQuoteResponseDyna::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseDyna>(data);
}

} // namespace Tavrel::DataModuleQt
