#pragma once

#include "kestwidget_export.h"

#include <QString>

class QLineEdit;

// A key the edit's validator refuses is never dropped without a word: the reason shows as a
// tip under the edit, for as long as Qt shows tips.
KESTWIDGET_EXPORT void ExplainRefusedKeys(QLineEdit* edit, const QString& reason);

// Shows why the edit's text is refused, as a tip under the edit.
KESTWIDGET_EXPORT void ShowInputRefusal(QLineEdit* edit, const QString& reason);
