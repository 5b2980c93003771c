#pragma once

// Message-id tables of the reply factories: adding a reply class is adding one row.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tavrel::DataModule::Common {

template <class Base>
struct VexaDataModuleResponseTableRow
{
    int32_t msgID;
    std::unique_ptr<Base> (*make)();
};

template <class Reply, class Base>
std::unique_ptr<Base> MakeResponse()
{
    return std::make_unique<Reply>();
}

// Null when no row carries the message id.
template <class Base, std::size_t N>
std::unique_ptr<Base> CreateFromTable(const VexaDataModuleResponseTableRow<Base> (&rows)[N], int32_t msgID)
{
    for (const VexaDataModuleResponseTableRow<Base>& row : rows) {
        if (row.msgID == msgID)
            return row.make();
    }
    return nullptr;
}

} // namespace Tavrel::DataModule::Common
