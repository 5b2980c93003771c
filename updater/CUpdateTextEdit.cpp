/*
 * Shows a text at its full height: SetTextWithFormat formats it block by block, then measures.
 */
#include "CUpdateTextEdit.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

CUpdateTextEdit::CUpdateTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void CUpdateTextEdit::SetTextWithFormat(const QString& text, int lineHeight, int bottomMargin)
{
    setText(text);
    QTextDocument* doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Starting from the block's own format keeps the properties not set here; with (0, 6) only
        // the bottom margin changes.
        QTextBlockFormat format = block.blockFormat();
        if (lineHeight > 0)
            format.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
        if (bottomMargin > 0)
            format.setBottomMargin(bottomMargin);
        QTextCursor cursor(block);
        cursor.setBlockFormat(format);
        setTextCursor(cursor);
    }
    // Measured last, since line heights and margins change the document's height.
    doc->adjustSize();
    setFixedHeight(static_cast<int>(doc->size().height()));
}
