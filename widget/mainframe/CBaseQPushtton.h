#pragma once

#include "kestwidget_export.h"

#include <QPushButton>

// The GUI's styled push buttons. They add no behaviour: their class names select their
// style-sheet rules. CButtonFactory makes them by kind and size.
class KESTWIDGET_EXPORT CBaseQPushtton : public QPushButton
{
    Q_OBJECT

public:
    explicit CBaseQPushtton(QWidget* parent = nullptr);
};

// The order buttons, coloured by the colour mode: the owner sets the dynamic property
// "colorMode" ("red_up" or "green_up") and re-polishes.
class KESTWIDGET_EXPORT QPushColoModeButton : public CBaseQPushtton
{
    Q_OBJECT

public:
    explicit QPushColoModeButton(QWidget* parent = nullptr);
};

class KESTWIDGET_EXPORT QPushBlueButton : public CBaseQPushtton
{
    Q_OBJECT

public:
    explicit QPushBlueButton(QWidget* parent = nullptr);
};

class KESTWIDGET_EXPORT QPushGrayButton : public CBaseQPushtton
{
    Q_OBJECT

public:
    explicit QPushGrayButton(QWidget* parent = nullptr);
};

class KESTWIDGET_EXPORT QPushTransparentButton : public CBaseQPushtton
{
    Q_OBJECT

public:
    explicit QPushTransparentButton(QWidget* parent = nullptr);
};
