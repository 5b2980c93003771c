#pragma once

#include "kestwidget_export.h"

// The self-restart of the client, for a user switch and an invalid login token: the
// analytics flush and stop, this process gives up its single-instance claim, and 100 ms
// later the program starts again detached (its own arguments, the current folder) and
// this process exits with code 0, whether or not the start succeeded.
class KESTWIDGET_EXPORT CAppReboot
{
public:
    static void Run();
};
