/*
 * Measures text and converts font names between std::string and QString. Each measurement builds
 * fresh metrics from the current font, so a changed attribute takes effect at once; QFontMetricsF
 * needs a running QGuiApplication.
 */
#include "VornQtGDIFont.h"

#include <QFontMetricsF>

double VornQtGDIFont::GetFontHeight() const
{
    return QFontMetricsF(font).height();
}

double VornQtGDIFont::GetStringWidth(const std::string& text, VornQtGDITextEncodedType type) const
{
    const int decodeAs = type == VornQtGDITextEncodedUtf8 ? VornQtGDITextEncodedUtf8 : VornQtGDITextEncodedLocal8Bit;
    // The advance is where the next text would start, not the bounds of the ink, which slanted
    // glyphs can overrun.
    return QFontMetricsF(font).horizontalAdvance(VornQtGDIDecodeText(text, decodeAs));
}

std::string VornQtGDIFont::family() const
{
    return font.family().toStdString();
}

void VornQtGDIFont::setFamily(const std::string& family)
{
    font.setFamily(QString::fromStdString(family));
}

std::string VornQtGDIFont::styleName() const
{
    return font.styleName().toStdString();
}

void VornQtGDIFont::setStyleName(const std::string& styleName)
{
    font.setStyleName(QString::fromStdString(styleName));
}

// Replaces both settings: passing only a hint resets the strategy to PreferDefault, so set a
// separate strategy afterwards.
void VornQtGDIFont::setStyleHint(VornQtGDIFontStyleHint hint, VornQtGDIFontStyleStrategy strategy)
{
    font.setStyleHint(static_cast<QFont::StyleHint>(hint), static_cast<QFont::StyleStrategy>(strategy));
}
