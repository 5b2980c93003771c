#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <QString>

namespace Tavrel::DataModuleQt {

// Base of every content record of a quote reply (one record per data row). Replies own
// their records and delete them through this base.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleResponseQuoteContentBase
{
public:
    VornQtDataModuleResponseQuoteContentBase();
    VornQtDataModuleResponseQuoteContentBase(const VornQtDataModuleResponseQuoteContentBase& other);
    VornQtDataModuleResponseQuoteContentBase& operator=(const VornQtDataModuleResponseQuoteContentBase& other);
    virtual ~VornQtDataModuleResponseQuoteContentBase();

    virtual QString ToString() const;
};

} // namespace Tavrel::DataModuleQt
