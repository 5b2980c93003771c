/*
 * Keeps the widget's height equal to that of its laid-out text. Both setters replace the text,
 * format its paragraphs and end in FitHeight, which also sets the flag that lets resizeEvent fit
 * again later. Until a first text is set, resizing leaves the height alone.
 */
#include "CBaseTextEdit.h"

#include <QResizeEvent>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

void SetFixedLineHeight(QTextBlockFormat& format, int lineHeight)
{
    format.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
}

} // namespace

CBaseTextEdit::CBaseTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CBaseTextEdit::SetTextLineHeight(const QString& text, int lineHeight)
{
    // Texts come from servers as well: never read as markup.
    setPlainText(text);
    // After setPlainText the cursor stands at the start, so the format reaches the first paragraph
    // only: in a text of two lines the second keeps its default height.
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    SetFixedLineHeight(format, lineHeight);
    cursor.setBlockFormat(format);
    FitHeight();
}

void CBaseTextEdit::SetTextBlockFormat(const QString& text, int lineHeight, int bottomMargin)
{
    setPlainText(text);
    QTextCursor cursor(document());
    // Groups the changes of all paragraphs into one edit, so the document is not updated for each
    // of them.
    cursor.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        // Starts from the paragraph's own format, so a value of 0 leaves that property as it was.
        QTextBlockFormat format = block.blockFormat();
        if (lineHeight > 0)
            SetFixedLineHeight(format, lineHeight);
        if (bottomMargin > 0)
            format.setBottomMargin(bottomMargin);
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    FitHeight();
}

// Only a changed width fits again: FitHeight itself causes a resize, which changes just the height
// and so ends here.
void CBaseTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width wraps the text anew.
    if (m_bFitting && event->size().width() != event->oldSize().width())
        FitHeight();
}

void CBaseTextEdit::FitHeight()
{
    m_bFitting = true;
    // The width must be set before the size is read, because wrapping decides the height. A
    // document 40 high with a frame width of 1 gives 42.
    document()->setTextWidth(viewport()->width());
    const int frame = 2 * frameWidth();
    setFixedHeight(static_cast<int>(document()->size().height()) + frame);
}
