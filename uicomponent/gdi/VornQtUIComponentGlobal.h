#pragma once

#include "vornqtuicomponent_export.h"

// Internal classes are exported only in builds that carry the library's tests.
#ifdef VORNQTUICOMPONENT_BUILD_AUTOTESTS
#define VORNQTUICOMPONENT_AUTOTEST_EXPORT VORNQTUICOMPONENT_EXPORT
#else
#define VORNQTUICOMPONENT_AUTOTEST_EXPORT
#endif
