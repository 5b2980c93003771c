#pragma once

#include "kestplugin_export.h"

// Named after the library; it has no data and no behaviour.
class KESTPLUGIN_EXPORT KestPlugin
{
public:
    KestPlugin();
    KestPlugin& operator=(const KestPlugin& other);
};
