/*
 * Implements the level-2 depth record and reply; filling goes through the kind base, which
 * produces one record per record of the decoded internal reply.
 */
#include "VornQtDataModuleQuoteResponseLevel2.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseLevel2Content)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseLevel2)

void VornQtDataModuleQuoteResponseLevel2::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseLevel2>(data);
}

} // namespace Tavrel::DataModuleQt
