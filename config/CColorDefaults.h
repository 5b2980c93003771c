#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <array>

// The built-in colour sets ("red_up", "green_up") and the default colour mode; each set
// holds the colours of an unchanged value, a rise and a fall, in that order.
class CColorDefaults
{
public:
    static QString DefaultMode();
    // The sets in the form of the user cache's "color_set" member.
    static QJsonObject ColorSetObject();
    // The colours of the built-in set of that name, of the default set for other names.
    static std::array<QColor, 3> Colors(const QString& setName);
};
