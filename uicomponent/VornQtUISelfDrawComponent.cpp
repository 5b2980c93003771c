/*
 * Hands background, useGraphics and parent on to VornQtUIComponentBase, adding no state of its
 * own.
 */
#include "VornQtUISelfDrawComponent.h"

VornQtUISelfDrawComponent::VornQtUISelfDrawComponent(VornQtGDIColor background, bool useGraphics, QWidget* parent)
    : VornQtUIComponentBase(background, useGraphics, parent)
{
}

VornQtUISelfDrawComponent::~VornQtUISelfDrawComponent() = default;
