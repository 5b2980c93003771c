#pragma once

#include <QTextEdit>

// The read-only description view of the updater: takes no focus, and its height
// follows its text so the window lays out around it.
class CUpdateTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit CUpdateTextEdit(QWidget* parent = nullptr);

    // Sets the text, then gives every paragraph the fixed line height (when > 0) and
    // bottom margin (when > 0), and fixes the widget's height to the document's.
    void SetTextWithFormat(const QString& text, int lineHeight, int bottomMargin);
};
