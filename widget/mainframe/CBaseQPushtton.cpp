/*
 * Constructors of the push button family: each hands its parent up the chain to QPushButton, so a
 * parent given here owns the button.
 */
#include "CBaseQPushtton.h"

CBaseQPushtton::CBaseQPushtton(QWidget* parent)
    : QPushButton(parent)
{
}

QPushColoModeButton::QPushColoModeButton(QWidget* parent)
    : CBaseQPushtton(parent)
{
}

QPushBlueButton::QPushBlueButton(QWidget* parent)
    : CBaseQPushtton(parent)
{
}

QPushGrayButton::QPushGrayButton(QWidget* parent)
    : CBaseQPushtton(parent)
{
}

QPushTransparentButton::QPushTransparentButton(QWidget* parent)
    : CBaseQPushtton(parent)
{
}
