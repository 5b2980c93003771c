#pragma once

#include "kestwidget_export.h"

// The web engine's helper processes below this process (its zygote and the page processes
// the zygote made), found by the kernel's name of their program. Plain code without Qt: it
// runs at exit too, after the application object has gone.
class KESTWIDGET_EXPORT CWebEngineHelpers
{
public:
    // Ends them: SIGTERM, then SIGKILL to those still there after 3 s, and returns once
    // they are gone (2 s more at most). Each is signalled through a pidfd opened while it
    // was still a helper here, so an id used again meanwhile is never signalled.
    static void EndAll();
};
