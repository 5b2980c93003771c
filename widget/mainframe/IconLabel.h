#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;
class QTimer;

// An icon-and-text notice inside a form ("label_icon", "label_text" in the frame
// "widget_icon_label"), shown for some seconds and then hidden, or closed when it was
// made with the close flag. It belongs to its owner and is shown again and again.
class KESTWIDGET_EXPORT IconLabel : public QWidget
{
    Q_OBJECT

public:
    explicit IconLabel(QWidget* parent = nullptr, bool closeFlag = false);

    void SetIcon(const QString& path);
    // Plain text; the notice takes the size it needs.
    void SetText(const QString& text);
    // Brings the notice to the front and shows it; it goes after that many seconds (a
    // new call starts the time again).
    void ShowFor(int seconds);

private:
    void TimeUp();

    QWidget* m_pFrame;
    QLabel* m_pIcon;
    QLabel* m_pText;
    QTimer* m_pTimer;
    bool m_bClose;
};
