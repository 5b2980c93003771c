#pragma once

#include "kestplugin_export.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The title of a PopupWindow: icon ("iconlabel"), title ("titlelable") and a close
// button ("closebtn") that calls CloseParent() of the parent widget, if it has one.
class KESTPLUGIN_EXPORT PopupTitleWnd : public QWidget
{
    Q_OBJECT

public:
    explicit PopupTitleWnd(QWidget* parent = nullptr);

    void SetTitleWnd(const QString& text);
    void SetTitleColorToWhite();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QPushButton* m_close;
};
