/*
 * Fills indicator signal records from the matching Vexa reply; unlike the K-line reply it passes
 * no callback, so no running value is carried between signals.
 */
#include "VornQtDataModuleQuoteResponseKLineIndicat.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseKLineIndicatContent)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseKLineIndicat)

void VornQtDataModuleQuoteResponseKLineIndicat::FillDataWithData(void* data)
{
    FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseKLineIndicat>(data);
}

} // namespace Tavrel::DataModuleQt
