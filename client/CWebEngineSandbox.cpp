#include "CWebEngineSandbox.h"

#include <QtGlobal>
#include <QtDebug>

bool CWebEngineSandbox::ApplyForUser(unsigned int effectiveUserId)
{
    if (effectiveUserId != 0)
        return false;
    // The engine reads the variable when it first starts, so this must run before any web view.
    if (qgetenv("QTWEBENGINE_DISABLE_SANDBOX") != "1") {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qInfo("KestClient: running as root, so the web engine starts without its sandbox "
              "(Chromium refuses to sandbox root)");
    }
    return true;
}
