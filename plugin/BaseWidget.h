#pragma once

#include "kestplugin_export.h"

#include "CWindowDrag.h"

#include <QPixmap>
#include <QWidget>

// A frameless top-level widget that paints a background picture and is dragged
// from anywhere, like PopupWnd.
class KESTPLUGIN_EXPORT BaseWidget : public QWidget
{
    Q_OBJECT

public:
    BaseWidget();

    // Loads the picture (UTF-8 path) and takes its size. A null path changes nothing;
    // a picture that cannot be read keeps the current one and gives false.
    bool SetBackgroundImg(const char* path);
    // The window icon from a picture; same rules as SetBackgroundImg.
    bool setLogo(const char* path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CWindowDrag m_drag;
    QPixmap m_background;
};
