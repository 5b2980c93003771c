/*
 * Construction and assignment change nothing; assignment just returns this object.
 */
#include "KestCommonCenter.h"

KestCommonCenter::KestCommonCenter() = default;

KestCommonCenter& KestCommonCenter::operator=(const KestCommonCenter&)
{
    return *this;
}
