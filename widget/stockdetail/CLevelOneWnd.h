#pragma once

#include "kestwidget_export.h"

#include <QWidget>

// The dark cover the handicap shows instead of the order book where it may not be shown (a
// level-one user's Hong Kong instrument, instruments of type 0). The upgrade prompt is
// built but stays hidden: nothing in this system offers the upgrade.
class KESTWIDGET_EXPORT CLevelOneWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CLevelOneWnd(QWidget* parent = nullptr);

public slots:
    void ApplyLimit();
};
