/*
 * Fills broker queue records from an untyped pointer, which must point to the reply class named as
 * the template argument because void* carries no type.
 */
#include "VornQtDataModuleQuoteResponseBrokerRow.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseBrokerRowContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseBrokerRow)

void VornQtDataModuleQuoteResponseBrokerRow::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseBrokerRow>(data);
}

} // namespace Tavrel::DataModuleQt
