#pragma once

#include "kestplugin_export.h"

#include "CTitleButtons.h"

#include <QWidget>

#include <map>

class QHBoxLayout;

// The three parts of a title bar.
enum ETitleLayout : int
{
    ETitleLayout_Left = 0,
    ETitleLayout_Middle = 1,
    ETitleLayout_Right = 2,
};

// The self-drawn title bar of a frameless window: a left, a middle and a right part
// (stretch 4, 2, 4) with the window buttons at the right end. The owning window
// connects the three signals to its own minimize, maximize and close actions.
class KESTPLUGIN_EXPORT CTitleWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CTitleWnd(QWidget* parent = nullptr);

    // Left and middle parts append; the right part puts the widget first, before
    // whatever it holds already, so the buttons stay at the end.
    void AddWidget(ETitleLayout part, QWidget* widget);
    void SetButtonFlags(EButtonFlags flags);
    void SetMargins(int left, int top, int right, int bottom);
    void SetStretchs(int left, int middle, int right);
    void SwitchExpandOrNarrow(bool expand);

Q_SIGNALS:
    void SigMinimized();
    void SigMaximized();
    void SigClose();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_mainLayout;
    std::map<ETitleLayout, QHBoxLayout*> m_parts;
    CTitleButtons* m_buttons;
};
