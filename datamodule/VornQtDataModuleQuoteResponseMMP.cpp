/*
 * Implements the bid/ask queue record and reply; the reply names its internal kind and leaves
 * copying or moving the rows to FillRecordsFrom.
 */
#include "VornQtDataModuleQuoteResponseMMP.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseMMPContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseMMP)

void VornQtDataModuleQuoteResponseMMP::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseMMP>(data);
}

} // namespace Tavrel::DataModuleQt
