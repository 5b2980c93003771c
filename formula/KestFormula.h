#pragma once

#include "kestformula_export.h"

// Kept as a deliverable of its own; it has no data and no behaviour.
class KESTFORMULA_EXPORT KestFormula
{
public:
    KestFormula();
    KestFormula& operator=(const KestFormula& other);
    KestFormula& operator=(KestFormula&& other) noexcept;
};
