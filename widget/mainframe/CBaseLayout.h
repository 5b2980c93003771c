#pragma once

#include "CMouseTracking.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <type_traits>

// Gives a window N named areas, one for each value 0 to N-1 of the enumeration E. Each
// area is a container widget with a horizontal box layout (margin 0, spacing 0) that
// holds one content widget at a time. The window derives from QWidget and from this
// template, places the containers in its own layout in reLayout (called once from its
// constructor) and from then on swaps an area's content with AddCustomWidget.
//
// The containers exist before the window's own members. Until the window places a
// container it belongs to the template; once placed, the window owns it. An area outside
// 0..N-1 holds nothing and every call on it does nothing.
template <typename E, int N>
class CBaseLayout
{
    static_assert(std::is_enum_v<E>, "areas are named by an enumeration");
    static_assert(N > 0, "a layout has at least one area");

public:
    CBaseLayout();
    // Copies share the containers; nothing copies a window's layout.
    CBaseLayout(const CBaseLayout&) = default;
    CBaseLayout& operator=(const CBaseLayout&) = default;
    // Asks for every container and layout to be deleted through the event loop; those
    // that the window has made its children go with the window in any case.
    virtual ~CBaseLayout();

    // Makes the widget the area's only content, with mouse tracking on over its whole
    // tree, and shows it. The content it replaces is hidden, not deleted: it keeps its
    // parent and its state, and a later call can bring it back. A null widget is ignored.
    void AddCustomWidget(E area, QWidget* widget);
    // The area's current content, or null.
    QWidget* GetCustomWidget(E area) const;
    void ShowWidget(E area);
    void HideWidget(E area);
    // Whether the area's container is hidden; false for an area without one.
    bool IsWidgetHidden(E area) const;

protected:
    QWidget* getWidget(E area) const;
    QHBoxLayout* getLayout(E area) const;

private:
    void createWidget();
    void destroyWidget();
    virtual void reLayout() = 0;

    // Guarded: a window may destroy the containers it owns before this part goes.
    QMap<E, QPointer<QWidget>> m_widgets;
    QMap<E, QPointer<QHBoxLayout>> m_layouts;
};

template <typename E, int N>
CBaseLayout<E, N>::CBaseLayout()
{
    createWidget();
}

template <typename E, int N>
CBaseLayout<E, N>::~CBaseLayout()
{
    destroyWidget();
}

template <typename E, int N>
void CBaseLayout<E, N>::createWidget()
{
    for (int i = 0; i < N; ++i) {
        auto* container = new QWidget;
        container->setMouseTracking(true);
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_widgets.insert(static_cast<E>(i), container);
        m_layouts.insert(static_cast<E>(i), layout);
    }
}

template <typename E, int N>
void CBaseLayout<E, N>::destroyWidget()
{
    for (const QPointer<QWidget>& container : qAsConst(m_widgets)) {
        if (container)
            container->deleteLater();
    }
    for (const QPointer<QHBoxLayout>& layout : qAsConst(m_layouts)) {
        if (layout)
            layout->deleteLater();
    }
}

template <typename E, int N>
void CBaseLayout<E, N>::AddCustomWidget(E area, QWidget* widget)
{
    if (!widget)
        return;
    CMouseTracking::GetInstance()->EnableMouseTracking(widget);
    QHBoxLayout* layout = getLayout(area);
    if (!layout)
        return;
    if (QLayoutItem* item = layout->itemAt(0)) {
        QWidget* current = item->widget();
        if (current == widget)
            return;
        if (current) {
            layout->removeWidget(current);
            current->hide();
        } else {
            delete layout->takeAt(0);
        }
    }
    layout->addWidget(widget);
    widget->show();
}

template <typename E, int N>
QWidget* CBaseLayout<E, N>::GetCustomWidget(E area) const
{
    QHBoxLayout* layout = getLayout(area);
    if (!layout)
        return nullptr;
    QLayoutItem* item = layout->itemAt(0);
    return item ? item->widget() : nullptr;
}

template <typename E, int N>
void CBaseLayout<E, N>::ShowWidget(E area)
{
    if (QWidget* container = getWidget(area))
        container->show();
}

template <typename E, int N>
void CBaseLayout<E, N>::HideWidget(E area)
{
    if (QWidget* container = getWidget(area))
        container->hide();
}

template <typename E, int N>
bool CBaseLayout<E, N>::IsWidgetHidden(E area) const
{
    QWidget* container = getWidget(area);
    return container && container->isHidden();
}

template <typename E, int N>
QWidget* CBaseLayout<E, N>::getWidget(E area) const
{
    return m_widgets.value(area);
}

template <typename E, int N>
QHBoxLayout* CBaseLayout<E, N>::getLayout(E area) const
{
    return m_layouts.value(area);
}

// The windows of other libraries use these instances from here.
extern template class KESTWIDGET_EXPORT CBaseLayout<EMainLayout, 5>;
extern template class KESTWIDGET_EXPORT CBaseLayout<EPCLiveLayout, 2>;
extern template class KESTWIDGET_EXPORT CBaseLayout<EPCBullListManLayout, 2>;
extern template class KESTWIDGET_EXPORT CBaseLayout<ETradeMainLayout, 3>;
extern template class KESTWIDGET_EXPORT CBaseLayout<ETradeSubLayout, 5>;
extern template class KESTWIDGET_EXPORT CBaseLayout<ETradeHandicapLayout, 3>;
extern template class KESTWIDGET_EXPORT CBaseLayout<EFastTradeLayout, 3>;
extern template class KESTWIDGET_EXPORT CBaseLayout<EAccountInfoLayout, 2>;
extern template class KESTWIDGET_EXPORT CBaseLayout<EFastAccountLayout, 3>;
