#include "Decoration.h"

int Decoration::RegisterMetaType()
{
    return qRegisterMetaType<Decoration>("Decoration");
}

namespace {

// Code that looks the type up by name works before any table exists.
const int kRegistered = Decoration::RegisterMetaType();

} // namespace
