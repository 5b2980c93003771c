/*
 * Implements the tick record and reply; filling keeps the order of the internal reply's records,
 * since each new one is added in turn.
 */
#include "VornQtDataModuleQuoteResponseTick.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseTickContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseTick)

void VornQtDataModuleQuoteResponseTick::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseTick>(data);
}

} // namespace Tavrel::DataModuleQt
