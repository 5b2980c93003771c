/*
 * Maps a kind number to a button class and then fixes the size; an unknown kind returns before
 * that step, so no null pointer is used.
 */
#include "CButtonFactory.h"

#include "CBaseQPushtton.h"

CButtonFactory* CButtonFactory::GetInstance()
{
    static CButtonFactory* const instance = new CButtonFactory;
    return instance;
}

QPushButton* CButtonFactory::CreateButton(int type, int width, int height) const
{
    QPushButton* button = nullptr;
    switch (type) {
    // Both kinds give the same class, and nothing on the button records which was asked for.
    case 0:
    case 1:
        button = new QPushColoModeButton;
        break;
    case 2:
        button = new QPushBlueButton;
        break;
    case 3:
        button = new QPushGrayButton;
        break;
    case 4:
        button = new QPushTransparentButton;
        break;
    default:
        return nullptr;
    }
    button->setFixedSize(width, height);
    return button;
}
