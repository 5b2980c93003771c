#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;
class QTimer;

// The small notice window of order entry ("温馨提示"): an icon over a centred, wrapping
// text. It belongs to its owner and is shown again for each notice; it hides after the
// time given and stays hidden until shown again.
class KESTWIDGET_EXPORT OrderPrompt : public QWidget
{
    Q_OBJECT

public:
    explicit OrderPrompt(QWidget* parent = nullptr);

    void SetIcon(const QString& path);
    // Plain text, wrapped; the window grows to fit it.
    void SetText(const QString& text);
    // Brings the window to the front and shows it; it hides after that many seconds (a
    // new call starts the time again).
    void ShowFor(int seconds);

private:
    QWidget* m_pFrame;
    QLabel* m_pIcon;
    QLabel* m_pText;
    QTimer* m_pTimer;
};
