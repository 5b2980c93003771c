/*
 * Registers each type under the name that signal signatures spell, once per process however many
 * threads call.
 */
#include "KestMetaTypes.h"

#include <QMetaType>

#include <cstdint>
#include <mutex>
#include <string>

namespace KestMetaTypes {

void Register()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<int64_t>("int64_t");
    });
}

} // namespace KestMetaTypes
