#pragma once

#include "utils/VexaDataModuleJsonBase.h"

#include <string>

namespace Tavrel::DataModule::Utils {

class VexaDataModuleJsonValueSerializer;

// Builds one JSON document from typed values and writes it as compact text.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleJsonRootSerailizer : public VexaDataModuleJsonBase
{
public:
    enum RootKind : int { Object = 1, Array = 2 };

    // 1 makes the root an empty object, 2 an empty array, anything else leaves it null.
    explicit VexaDataModuleJsonRootSerailizer(int rootKind);
    ~VexaDataModuleJsonRootSerailizer() override;

    // Appends a deep copy of `value` under `key` when the root is an object; the
    // caller keeps `value`. A null or empty value is ignored.
    void AddMember(const std::string& key, const VexaDataModuleJsonValueSerializer* value);

    // Compact text: no white space, members in insertion order.
    std::string ToString() const;

private:
    friend class VexaDataModuleJsonValueSerializer;

    int m_rootKind;
};

} // namespace Tavrel::DataModule::Utils
