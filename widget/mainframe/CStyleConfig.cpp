#include "CStyleConfig.h"

#include <QEvent>
#include <QMetaProperty>
#include <QStyle>

CStyleConfig* CStyleConfig::GetInstance()
{
    static CStyleConfig* const instance = [] {
        auto* created = new CStyleConfig;
        // A widget that is never shown is polished only on request, and only polishing
        // reads the sheet's property values.
        created->ensurePolished();
        return created;
    }();
    return instance;
}

CStyleConfig::CStyleConfig()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("CStyleConfig"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

CStyleConfig::~CStyleConfig() = default;

void CStyleConfig::changeEvent(QEvent* event)
{
    // Qt re-polishes with the new sheet before it reports the change, but polishing only
    // writes the values the sheet names: one dropped from the sheet would keep the old
    // sheet's value.
    if (event->type() == QEvent::StyleChange && !m_reapplying)
        Reapply();
    QWidget::changeEvent(event);
}

void CStyleConfig::Reapply()
{
    m_reapplying = true;
    const QMetaObject* meta = metaObject();
    for (int i = staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        property.write(this, QVariant(property.userType(), nullptr));
    }
    style()->unpolish(this);
    style()->polish(this);
    m_reapplying = false;
}
