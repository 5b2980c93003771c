/*
 * Keeps the built-in colours in one table, from which both the JSON form and the QColor form are
 * made, so the two agree. The first row serves as the default.
 */
#include "CColorDefaults.h"

namespace {

struct DefaultSet
{
    const char* name;
    const char* colors[3]; // unchanged, up, down
};

const DefaultSet kSets[] = {
    {"red_up", {"#FFFFFF", "#FC4430", "#73DF74"}},
    {"green_up", {"#FFFFFF", "#73DF74", "#FC4430"}},
};

// Same order as DefaultSet::colors, because ColorSetObject pairs them by index: index 1 of
// "red_up" gives "up" the colour "#FC4430".
const char* const kMemberNames[3] = {"unchanged", "up", "down"};

} // namespace

QString CColorDefaults::DefaultMode()
{
    return QString::fromLatin1(kSets[0].name);
}

QJsonObject CColorDefaults::ColorSetObject()
{
    QJsonObject sets;
    for (const DefaultSet& set : kSets) {
        QJsonObject colors;
        for (int i = 0; i < 3; ++i)
            colors.insert(QLatin1String(kMemberNames[i]), QLatin1String(set.colors[i]));
        sets.insert(QLatin1String(set.name), colors);
    }
    return sets;
}

std::array<QColor, 3> CColorDefaults::Colors(const QString& setName)
{
    // Kept when no name matches. The comparison is case-sensitive, so "GREEN_UP" gets the colours
    // of "red_up".
    const DefaultSet* chosen = &kSets[0];
    for (const DefaultSet& set : kSets) {
        if (setName == QLatin1String(set.name))
            chosen = &set;
    }
    return {QColor(QLatin1String(chosen->colors[0])), QColor(QLatin1String(chosen->colors[1])),
            QColor(QLatin1String(chosen->colors[2]))};
}
