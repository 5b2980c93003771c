#pragma once

#include "kesttradecenter_export.h"

// Named after the library; carries nothing.
class KESTTRADECENTER_EXPORT KestTradeCenter
{
public:
    KestTradeCenter();
    KestTradeCenter& operator=(const KestTradeCenter& other);
    KestTradeCenter& operator=(KestTradeCenter&& other) noexcept;
};
