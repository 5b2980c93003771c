#pragma once

// Registers the argument types of the framework's signals (std::string, int64_t) with
// Qt's meta-type system, so that queued connections across threads can carry them.
namespace KestMetaTypes {
void Register();
}
