#pragma once

#include "CWindowDrag.h"
#include "kestwidget_export.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The frameless modal box of the order confirmation and order detail popups: a title
// strip ("topWnd": "topIcon", "topText", "topClose"), a middle area ("middWnd") and, when
// made with the bottom flag, a bottom area ("bottomWnd"), all in the frame "mainWnd".
// Shown, it takes its preferred size and stands in the middle of its parent's screen
// (the primary screen without a parent); dragging it anywhere moves it.
class KESTWIDGET_EXPORT BaseBombBox : public QDialog
{
    Q_OBJECT

public:
    explicit BaseBombBox(QWidget* parent = nullptr, bool withBottom = false);

    // Installs the layout on the middle area, replacing an earlier one.
    void SetMiddleLayout(QLayout* layout);
    // Installs the layout on the bottom area, replacing an earlier one; without the
    // bottom flag the area stays out of sight.
    void SetBottomLayout(QLayout* layout);
    // The title strip's text and the window title.
    void SetTitle(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static void InstallLayout(QWidget* area, QLayout* layout);

    const bool m_bBottom;
    CWindowDrag m_drag;
    QWidget* m_pTopWnd;
    QWidget* m_pMainWnd;
    QWidget* m_pMiddWnd;
    QWidget* m_pBottomWnd;
    QLabel* m_pTopIcon;
    QLabel* m_pTopText;
    QPushButton* m_pTopClose;
    QHBoxLayout* m_pTopLayout;
    QVBoxLayout* m_pOuterLayout;
    QVBoxLayout* m_pMainLayout;
};
