/*
 * Keeps, for each window id, the watched widgets and the window that filters their events.
 * RegisterWidget and SetOwner may come in either order: each installs the filter on what the other
 * has already stored. The window then passes events to OnMouseMove, which checks the widget
 * against the id's set before it shows the tooltip.
 */
#include "CToolTipCenter.h"

#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

CToolTipCenter* CToolTipCenter::GetInstance()
{
    // Never destroyed: widgets may still be destroyed while the process ends.
    static CToolTipCenter* const instance = CreateInstance();
    return instance;
}

CToolTipCenter* CToolTipCenter::CreateInstance()
{
    return new CToolTipCenter;
}

CToolTipCenter::CToolTipCenter()
{
    // Subscripting the map creates the entry. The public methods look ids up with find, so these
    // two lines decide which ids work.
    m_entries[0];
    m_entries[1];
}

void CToolTipCenter::RegisterWidget(int windowId, QWidget* widget)
{
    const auto it = m_entries.find(windowId);
    if (it == m_entries.end() || !widget)
        return;
    Entry& entry = it->second;
    // A repeated registration must not connect to destroyed twice. Installing the same filter
    // again below does no harm, as Qt keeps it once.
    if (!entry.watched.contains(widget)) {
        entry.watched.insert(widget);
        // The registry outlives every widget, so it needs no context object.
        QObject::connect(widget, &QObject::destroyed, [this, windowId, widget] {
            // The widget part is already gone when destroyed is emitted, so the pointer serves
            // only as a key here.
            m_entries[windowId].watched.remove(widget);
        });
    }
    if (entry.owner)
        widget->installEventFilter(entry.owner);
}

void CToolTipCenter::OnMouseMove(int windowId, QObject* watched, QEvent* event)
{
    if (!event || event->type() != QEvent::MouseMove)
        return;
    const auto it = m_entries.find(windowId);
    if (it == m_entries.end())
        return;
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !it->second.watched.contains(widget))
        return;
    QToolTip::showText(static_cast<QMouseEvent*>(event)->globalPos(), widget->toolTip());
}

void CToolTipCenter::SetOwner(int windowId, QWidget* owner)
{
    const auto it = m_entries.find(windowId);
    if (it == m_entries.end())
        return;
    it->second.owner = owner;
    if (!owner)
        return;
    for (QWidget* widget : qAsConst(it->second.watched))
        widget->installEventFilter(owner);
}

void CToolTipCenter::ReleaseOwner(int windowId, QWidget* owner)
{
    const auto it = m_entries.find(windowId);
    // A later window of the same id may have taken the entry over already.
    if (it != m_entries.end() && it->second.owner == owner)
        it->second.owner = nullptr;
}
