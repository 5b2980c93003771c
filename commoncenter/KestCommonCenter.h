#pragma once

#include "kestcommoncenter_export.h"

// Named after the library; it has no data and no behaviour.
class KESTCOMMONCENTER_EXPORT KestCommonCenter
{
public:
    KestCommonCenter();
    KestCommonCenter& operator=(const KestCommonCenter& other);
};
