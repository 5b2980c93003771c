/*
 * Defines construction and assignment for a class without data, so assigning just returns the
 * object.
 */
#include "KestFormula.h"

KestFormula::KestFormula() = default;

KestFormula& KestFormula::operator=(const KestFormula&)
{
    return *this;
}

KestFormula& KestFormula::operator=(KestFormula&&) noexcept
{
    return *this;
}
