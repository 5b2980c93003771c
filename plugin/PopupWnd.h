#pragma once

#include "kestplugin_export.h"

#include "CWindowDrag.h"

#include <QDialog>

// A bare frameless dialog that a press of any button anywhere drags. The window
// follows once the cursor has travelled past the platform's drag distance.
class KESTPLUGIN_EXPORT PopupWnd : public QDialog
{
    Q_OBJECT

public:
    explicit PopupWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CWindowDrag m_drag;
};
