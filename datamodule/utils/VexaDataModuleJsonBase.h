#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <rapidjson/document.h>

#include <memory>

namespace Tavrel::DataModule::Utils {

// Owns one JSON document; every string and member of one message lives in the
// document's memory pool and is released at once with it.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleJsonBase
{
public:
    virtual ~VexaDataModuleJsonBase();

    VexaDataModuleJsonBase(const VexaDataModuleJsonBase&) = delete;
    VexaDataModuleJsonBase& operator=(const VexaDataModuleJsonBase&) = delete;

protected:
    VexaDataModuleJsonBase();

    rapidjson::Document& Document() const { return *m_document; }
    rapidjson::Document::AllocatorType& Allocator() const { return m_document->GetAllocator(); }

private:
    std::unique_ptr<rapidjson::Document> m_document;
};

} // namespace Tavrel::DataModule::Utils
