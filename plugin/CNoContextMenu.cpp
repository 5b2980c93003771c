/*
 * Walks the children of an object depth first and turns the context menu off on each QLineEdit it
 * meets; line edits added later need another call.
 */
#include "CNoContextMenu.h"

#include <QLineEdit>

CNoContextMenu* CNoContextMenu::GetInstance()
{
    static CNoContextMenu instance;
    return &instance;
}

void CNoContextMenu::SetContextMenuPolicy(QObject* root) const
{
    if (!root)
        return;
    for (QObject* child : root->children()) {
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->setContextMenuPolicy(Qt::NoContextMenu);
        SetContextMenuPolicy(child);
    }
}
