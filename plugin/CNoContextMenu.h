#pragma once

#include "kestplugin_export.h"

class QObject;

// Switches the context menu of line edits off, so that no edit menu pops up over the
// program's own dialogs.
class KESTPLUGIN_EXPORT CNoContextMenu
{
public:
    static CNoContextMenu* GetInstance();

    // Every QLineEdit below root, at any depth; root itself is left as it is.
    void SetContextMenuPolicy(QObject* root) const;

    CNoContextMenu(const CNoContextMenu&) = delete;
    CNoContextMenu& operator=(const CNoContextMenu&) = delete;

private:
    CNoContextMenu() = default;
};
