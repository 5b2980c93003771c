#pragma once

#include "kestwidget_export.h"

// The self-restart of the client, for a user switch and an invalid login token: the
// analytics flush and stop, this process gives up its single-instance claim, and 100 ms
// later it leaves its event loop. Once main has returned and the application object has
// shut the web engine down, the engine's helper processes that are still there are ended
// (SIGTERM, SIGKILL after 3 s); then the program starts again detached (its own arguments,
// the current folder, none of this process's open files) and this process ends with code
// 0, whether or not the start succeeded.
class KESTWIDGET_EXPORT CAppReboot
{
public:
    static void Run();
};
