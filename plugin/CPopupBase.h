#pragma once

#include "kestplugin_export.h"

#include "CWindowDrag.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A dark frameless dialog: logo, the product's title and a close button on a 30 px
// strip ("title_widget"), then a client area that SetCentralWidget fills. Dragged
// by its title.
class KESTPLUGIN_EXPORT CPopupBase : public QDialog
{
    Q_OBJECT

public:
    explicit CPopupBase(QWidget* parent = nullptr);

    void SetTitle(const QString& text);
    // Appends the widget to the client area.
    void SetCentralWidget(QWidget* widget);
    // Width w, height h less the title's height.
    void SetClientSize(int w, int h);
    // Height of the title strip (30 by default); negative heights are ignored.
    void SetTitleHeight(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_titleWidget;
    QPushButton* m_closeBtn;
    QLabel* m_title;
    QVBoxLayout* m_mainLayout;
    QHBoxLayout* m_titleLayout;
    QHBoxLayout* m_clientLayout;
    int m_titleHeight = 30;
    CWindowDrag m_drag;
};
