#pragma once

#include "kestwidget_export.h"

#include <QPersistentModelIndex>
#include <QTableView>

// The table of the quote lists: the row under the mouse gets a dark background in every
// cell (written into the model's background role, so every view of the model shows it),
// and the mouse wheel can be switched off (ranking lists do not scroll).
//
// The hover needs mouse tracking, which the windows built on the area-layout template
// switch on for all their children.
class KESTWIDGET_EXPORT COwerTableView : public QTableView
{
    Q_OBJECT

public:
    explicit COwerTableView(QWidget* parent = nullptr);

    void SetWheelEnabled(bool enabled);
    bool IsWheelEnabled() const;

    // The row whose cells carry the hover background; -1 none.
    int HoverRow() const;

signals:
    // The header's sort indicator changed (emitted by FrozenTabView).
    void signalSortIndexChanged(int index, Qt::SortOrder sort_type);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Re-points the hover mark after rows moved; the cells keep their backgrounds.
    void SetHoverRow(int row);

private:
    void OnEntered(const QModelIndex& index);
    void SetRowBackground(int row, const QBrush& brush);

    // Follows its row through sorting, so the background written into the model can be
    // taken off again wherever the row went.
    QPersistentModelIndex m_hover;
    bool m_wheelEnabled = true;
};
