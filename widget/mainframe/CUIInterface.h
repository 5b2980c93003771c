#pragma once

#include "kestwidget_export.h"

// Mixed in as a second base by views and panels that show data they do not own, so that
// observers and registries holding a CUIInterface* can tell them that the data changed.
// Exported, so that its type is one across libraries (casts to it work everywhere).
class KESTWIDGET_EXPORT CUIInterface
{
public:
    virtual ~CUIInterface() = default;

    // The shown data changed: read it again.
    virtual void UpdateUI() = 0;
    // The name some callers use for the same refresh.
    void RefreshUI() { UpdateUI(); }
};
