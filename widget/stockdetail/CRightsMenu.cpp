/*
 * Stores the chosen ex-rights mode before emitting the entry's text, so connected slots already
 * read the new mode.
 */
#include "CRightsMenu.h"

#include "CRightsStrategy.h"

CRightsMenu::CRightsMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("rightsMenu"));
}

void CRightsMenu::OnActionTriggered(int mode, const QString& text)
{
    CRightsStrategy::SetRightsMode(ERightsMode(mode));
    emit SigAction(text);
}
