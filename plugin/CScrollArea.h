#pragma once

#include "kestplugin_export.h"

#include <QBoxLayout>
#include <QScrollArea>

// A scroll area without a horizontal scroll bar whose content ("scroll") is a box
// layout of the given direction. The owner sizes the content with Resize.
class KESTPLUGIN_EXPORT CScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent = nullptr, QBoxLayout::Direction direction = QBoxLayout::TopToBottom);

    void AddWidget(QWidget* widget, Qt::Alignment alignment = Qt::Alignment());
    int GetSpacing() const;
    void SetSpacing(int spacing);
    void SetMargins(int left, int top, int right, int bottom);
    void SetAligment(Qt::Alignment alignment);
    // Resizes the content; when it is taller than the area, the vertical scroll bar
    // takes its width from the content's.
    void Resize(int width, int height);

private:
    QWidget* m_content;
    QBoxLayout* m_layout;
};
