/*
 * Holds a width and a height as plain integers, accepting zero and negative values; IsValid tells
 * whether both are positive, which a default-constructed size is not.
 */
#pragma once

#include "vornqtuicomponent_export.h"

// An integer size in pixels.
class VORNQTUICOMPONENT_EXPORT VornQtGDISize
{
public:
    VornQtGDISize() = default;
    VornQtGDISize(int width, int height) : width(width), height(height) {}

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    void SetWidth(int value) { width = value; }
    void SetHeight(int value) { height = value; }

    bool IsValid() const { return width > 0 && height > 0; }

private:
    int width = 0;
    int height = 0;
};
