#pragma once

#include "VexaDataModuleQuoteReplyEnums.h"
#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

// Fields of an instrument status record: type, name, label.
#define VORNQT_INST_STATUS_CONTENT_FIELDS(X)                                               \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteInstStatusType, InstStatusType, "合约状态:")

namespace Tavrel::DataModuleQt {

// The trading state of an instrument.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseInstStatusContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_INST_STATUS_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseInstStatusContent)

    QString ToString() const override;

    VORNQT_INST_STATUS_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Instrument status reply: one record per row of the answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseInstStatus
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseInstStatusContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseInstStatus)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
