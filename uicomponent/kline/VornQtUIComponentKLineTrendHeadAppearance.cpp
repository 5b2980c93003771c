/*
 * Sets the head row's default text looks at construction: a bold white instrument name and a
 * smaller grey period tag; other fields keep their header values.
 */
#include "VornQtUIComponentKLineTrendHeadAppearance.h"

#include "VornQtKLineTrendDefaults.h"

using namespace VornQtKLineTrendDefaults;

VornQtUIComponentKLineTrendHeadAppearance::VornQtUIComponentKLineTrendHeadAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    nameText = Text(White, 12);
    nameText.font.setBold(true);
    periodText = Text(Grey, 9);
}

VornQtUIComponentKLineTrendHeadAppearance::~VornQtUIComponentKLineTrendHeadAppearance() = default;
