#pragma once

#include "kestplugin_export.h"

#include <QLabel>

class QTimer;

// A label that can run a flashing text: every 300 ms a highlight one full-width
// character wide steps across the label and starts again at the left once it has
// passed the label's width. Without a flashing text it is a plain QLabel.
class KESTPLUGIN_EXPORT CFlaslLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CFlaslLabel(QWidget* parent = nullptr);

    // Starts (or restarts) the flashing text; an empty text stops it. The label's own
    // text (QLabel::setText) is left as it is.
    void SetText(const QString& text);
    // Minimum width and height.
    void SetSize(int width, int height);

protected Q_SLOTS:
    // One tick: repaint and step the highlight.
    void updateIndex();

protected:
    void paintEvent(QPaintEvent* event) override;

    int m_stepWidth = 1;
    int m_index = 0;
    QString m_text;
    QTimer* m_timer;
};
