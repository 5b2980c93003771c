#pragma once

#include "kestwidget_export.h"

#include <QString>

class QWidget;

// A three-second toast of the record pages over the middle of the widget it speaks of: the
// success or failure icon and the text (plain). It deletes itself when its time is up; with
// an owner it also goes with the owner, so that it never outlives the page it speaks for.
KESTWIDGET_EXPORT void ShowRecordToast(QWidget* over, bool success, const QString& text, const QString& objectName,
                                       QWidget* owner = nullptr);
