#pragma once

#include "kestpatch_export.h"

// Named after the library; it has no data and no behaviour.
class KESTPATCH_EXPORT KestPatch
{
public:
    KestPatch();
    KestPatch& operator=(const KestPatch& other);
    KestPatch& operator=(KestPatch&& other) noexcept;
};
