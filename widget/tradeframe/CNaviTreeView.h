#pragma once

#include "kestwidget_export.h"

#include <QTreeView>

// The trade navigation's tree. Mouse moves go on to the window beneath, which tracks the
// cursor for its resize edges and tooltips; the tree has no hover look of its own.
class KESTWIDGET_EXPORT CNaviTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit CNaviTreeView(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
