#pragma once

#include "kestbase_export.h"

#include <QString>

// Per-user folders that other local users can neither read nor plant files in: the
// update folder, the companion log, the single-instance lock. Client and updater both
// derive them from the environment alone, never from the application name, so they
// always agree.
//
// Cache base: $XDG_CACHE_HOME, or ~/.cache when that is unset or relative.
// Runtime base: $XDG_RUNTIME_DIR when it is an absolute, existing folder, else the cache base.
class KESTBASE_EXPORT CPrivateFolder
{
public:
    enum class Base
    {
        Cache,
        Runtime,
    };

    static QString BasePath(Base base = Base::Cache);

    // "<base>/<name>", created with mode 0700 when missing (a missing cache base too).
    // Empty, with a log line, when `name` is not a single folder name, when the folder
    // cannot be created, or when what is there is not a folder, is a link, belongs to
    // another user or is open to group or others.
    static QString Ensure(const QString& name, Base base = Base::Cache);
};
