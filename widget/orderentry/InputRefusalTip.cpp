#include "InputRefusalTip.h"

#include <QLineEdit>
#include <QToolTip>

void ExplainRefusedKeys(QLineEdit* edit, const QString& reason)
{
    if (!edit)
        return;
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, reason] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), reason, edit);
    });
}
