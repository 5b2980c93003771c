/*
 * Gives an empty class its constructor and an assignment that copies nothing.
 */
#include "KestPlugin.h"

KestPlugin::KestPlugin() = default;

KestPlugin& KestPlugin::operator=(const KestPlugin&)
{
    return *this;
}
