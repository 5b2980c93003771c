#pragma once

#include "kestwidget_export.h"

#include <QMenu>

// The ex-rights menu of the K-line window: choosing an entry makes its mode the current
// one and reports the entry's text.
class KESTWIDGET_EXPORT CRightsMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CRightsMenu(QWidget* parent = nullptr);

    // Makes `mode` current and emits SigAction(text).
    void OnActionTriggered(int mode, const QString& text);

signals:
    void SigAction(QString txt);
};
