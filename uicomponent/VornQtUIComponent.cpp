/*
 * Defines the constructor out of line, in the library itself.
 */
#include "VornQtUIComponent.h"

VornQtUIComponent::VornQtUIComponent() = default;
