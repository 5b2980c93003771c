#pragma once

#include "CCommonDelegate.h"
#include "kestwidget_export.h"

// The volume cell of the tick tables: the text as CCommonDelegate paints it, with an
// arrow beside it that shows the direction of the trade. The cell's colour role (role 27)
// is the direction (0 none, 1 rising, 2 falling; other values no arrow); the arrows are
// the style holder's volume icons for the current colour mode. The column's Decoration
// (role 1) says where: the alignment, the arrow's distance from the aligned edge and
// whether to draw it at all. A volume of "--" never gets an arrow.
class KESTWIDGET_EXPORT CVolumeDelegate : public CCommonDelegate
{
    Q_OBJECT

public:
    explicit CVolumeDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width paint takes: the text's box, the arrow and the distance from the edge.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The box the text is written in.
    int TextBoxWidth(const QString& text) const;
};
