#pragma once

#include "CWindowDrag.h"
#include "kestwidget_export.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The service notice window that the navigation bar keeps: a title strip ("titlewidget":
// "iconlabel", "titlelabel", "closebtn"), a message ("warninglable") and an OK button
// ("OkBtn"). Both buttons close it; dragging it anywhere moves it.
class KESTWIDGET_EXPORT ServiceWarn : public QWidget
{
    Q_OBJECT

public:
    explicit ServiceWarn(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CWindowDrag m_drag;
};
