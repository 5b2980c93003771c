/*
 * Shows the reason for refused input in a tip below the field.
 */
#include "InputRefusalTip.h"

#include <QLineEdit>
#include <QToolTip>

void ExplainRefusedKeys(QLineEdit* edit, const QString& reason)
{
    if (!edit)
        return;
    // With the edit as context, the connection ends when the edit is destroyed.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, reason] { ShowInputRefusal(edit, reason); });
}

void ShowInputRefusal(QLineEdit* edit, const QString& reason)
{
    if (edit)
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), reason, edit);
}
