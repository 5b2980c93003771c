/*
 * Both assignments copy nothing and return the object itself unchanged.
 */
#include "KestPatch.h"

KestPatch::KestPatch() = default;

KestPatch& KestPatch::operator=(const KestPatch&)
{
    return *this;
}

KestPatch& KestPatch::operator=(KestPatch&&) noexcept
{
    return *this;
}
