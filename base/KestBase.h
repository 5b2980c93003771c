#pragma once

#include "kestbase_export.h"

// Named after the library; it has no data and no behaviour.
class KESTBASE_EXPORT KestBase
{
public:
    KestBase();
    KestBase& operator=(const KestBase& other);
};
