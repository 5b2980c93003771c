/*
 * Gives the stateless class its default constructor and an assignment that copies nothing.
 */
#include "KestBase.h"

KestBase::KestBase() = default;

KestBase& KestBase::operator=(const KestBase&)
{
    return *this;
}
