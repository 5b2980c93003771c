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

    VornQtDataModuleQuoteResponseInstStatusContent();
    explicit VornQtDataModuleQuoteResponseInstStatusContent(Fields fields);
    explicit VornQtDataModuleQuoteResponseInstStatusContent(const VornQtDataModuleQuoteResponseInstStatusContent* other);
    VornQtDataModuleQuoteResponseInstStatusContent(const VornQtDataModuleQuoteResponseInstStatusContent& other);
    VornQtDataModuleQuoteResponseInstStatusContent(VornQtDataModuleQuoteResponseInstStatusContent&& other) noexcept;
    VornQtDataModuleQuoteResponseInstStatusContent& operator=(const VornQtDataModuleQuoteResponseInstStatusContent& other);
    VornQtDataModuleQuoteResponseInstStatusContent& operator=(VornQtDataModuleQuoteResponseInstStatusContent&& other) noexcept;
    ~VornQtDataModuleQuoteResponseInstStatusContent() override;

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
    VornQtDataModuleQuoteResponseInstStatus();
    explicit VornQtDataModuleQuoteResponseInstStatus(const VornQtDataModuleQuoteResponseInstStatus* other);
    VornQtDataModuleQuoteResponseInstStatus(const VornQtDataModuleQuoteResponseInstStatus& other);
    VornQtDataModuleQuoteResponseInstStatus& operator=(const VornQtDataModuleQuoteResponseInstStatus& other);
    ~VornQtDataModuleQuoteResponseInstStatus() override;
};

} // namespace Tavrel::DataModuleQt
