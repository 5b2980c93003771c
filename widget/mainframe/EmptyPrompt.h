#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;

// The placeholder an owner shows over or instead of a table without rows: a picture (from
// the style sheet, "icon_label") over a centred text ("text_label").
class KESTWIDGET_EXPORT EmptyPrompt : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyPrompt(QWidget* parent = nullptr);

    // Plain text.
    void SetText(const QString& text);

private:
    QLabel* m_pIcon;
    QLabel* m_pText;
};
