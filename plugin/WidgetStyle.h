#pragma once

#include <QStyle>
#include <QWidget>

namespace KestPluginStyle {

// Style sheets match object names and dynamic properties only when a widget is
// polished; after changing either, the widget has to be polished again.
inline void Repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace KestPluginStyle
