#pragma once

#include "kestwidget_export.h"

class QPushButton;

// Makes the GUI's styled push buttons by kind: 0 and 1 the colour-mode order button
// (QPushColoModeButton), 2 blue (QPushBlueButton), 3 grey (QPushGrayButton), 4 transparent
// (QPushTransparentButton).
class KESTWIDGET_EXPORT CButtonFactory
{
public:
    // Created on the first call; never destroyed.
    static CButtonFactory* GetInstance();

    CButtonFactory(const CButtonFactory&) = delete;
    CButtonFactory& operator=(const CButtonFactory&) = delete;

    // A new button without parent, of fixed size width x height; null for an unknown kind.
    QPushButton* CreateButton(int type, int width, int height) const;

private:
    CButtonFactory() = default;
};
