#pragma once

#include "kestwidget_export.h"

#include <QTextEdit>

// A read-only block of plain text that is exactly as high as its text, so that it never
// scrolls: setting the text through its operations fixes its height to the laid-out
// text, and from then on again whenever its width changes. It never takes the keyboard focus.
class KESTWIDGET_EXPORT CBaseTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CBaseTextEdit(QWidget* parent = nullptr);

    // Sets the text; its first paragraph gets the fixed line height (pixels).
    void SetTextLineHeight(const QString& text, int lineHeight);
    // Sets the text; every paragraph gets the fixed line height when it is above 0 and
    // the bottom margin (pixels) when that is above 0.
    void SetTextBlockFormat(const QString& text, int lineHeight, int bottomMargin);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitHeight();

    bool m_bFitting = false;
};
