#pragma once

namespace Tavrel::DataModule::Utils {

// Kinds of value a VexaDataModuleJsonValueSerializer can be built empty as.
enum class VexaDataModuleJsonValueType : int {
    Object = 1,
    Array = 2,
    Null = 3,
    False = 4,
    True = 5,
    String = 6,
    Number = 7,
};

} // namespace Tavrel::DataModule::Utils
