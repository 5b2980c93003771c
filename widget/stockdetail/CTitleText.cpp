/*
 * Lays out an icon, a name and an id in one row without margins, with a single 6-pixel gap after
 * the icon.
 */
#include "CTitleText.h"

#include <QHBoxLayout>
#include <QLabel>

CTitleText::CTitleText(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_name(new QLabel(this))
    , m_id(new QLabel(this))
{
    // Object names let style sheets and findChild address each label.
    m_icon->setObjectName(QStringLiteral("icon"));
    m_name->setObjectName(QStringLiteral("name"));
    m_id->setObjectName(QStringLiteral("id"));
    // Instrument names come from the server.
    m_name->setTextFormat(Qt::PlainText);
    m_id->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_icon);
    row->addSpacing(6);
    row->addWidget(m_name);
    row->addWidget(m_id);
}
