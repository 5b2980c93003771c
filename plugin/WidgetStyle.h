#pragma once

#include <QColor>
#include <QPalette>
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

// Text that names no colour of its own (a plain label, a check box, a cell) reads on the
// popup's background: light on the dark style, near-black on the light one. Children take
// the palette; a style-sheet rule with a colour still wins.
inline void SetTextColours(QWidget* widget, bool dark)
{
    QPalette palette = widget->palette();
    const QColor text = dark ? QColor(0xFE, 0xFE, 0xFE) : QColor(0x0D, 0x0E, 0x14);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, text);
    widget->setPalette(palette);
}

} // namespace KestPluginStyle
