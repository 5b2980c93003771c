/*
 * Puts a text with name and id labels into the left part of the title bar, which SetTitle then
 * fills.
 */
#include "CHisMinTitleWnd.h"

#include "CTitleText.h"

#include <QLabel>

CHisMinTitleWnd::CHisMinTitleWnd(QWidget* parent)
    : CTitleWnd(parent)
    , m_text(new CTitleText(this))
{
    setObjectName(QStringLiteral("CHisMinTitleWnd"));
    AddWidget(ETitleLayout_Left, m_text);
    SetStretchs(5, 0, 5);
}

void CHisMinTitleWnd::SetTitle(const QString& name, const QString& id)
{
    m_text->Name()->setText(QStringLiteral("历史分时-%1").arg(name));
    m_text->Id()->setText(id);
}
