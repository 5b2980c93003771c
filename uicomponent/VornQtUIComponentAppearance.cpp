/*
 * Passes the parent to QObject, which deletes the group with it.
 */
#include "VornQtUIComponentAppearance.h"

VornQtUIComponentAppearance::VornQtUIComponentAppearance(QObject* parent)
    : QObject(parent)
{
}

VornQtUIComponentAppearance::~VornQtUIComponentAppearance() = default;
