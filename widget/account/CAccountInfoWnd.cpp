/*
 * Fills a page with the risk and figures panels of the current account kind, and supplies an
 * observer if that kind has none. The kind is read once, in the constructor, so the page keeps to
 * it for life. The area containers are laid out first, then the panels are put into them, and the
 * observer comes last.
 */
#include "CAccountInfoWnd.h"

#include "CAccountIocMgr.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CUIInterface.h"
#include "CUserMngCenter.h"

#include <QVBoxLayout>

CAccountInfoWnd::CAccountInfoWnd(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout)
{
    // Uses m_layout, which the initializer list has already created.
    reLayout();
    m_layout->setContentsMargins(30, 0, 0, 0);
    m_layout->setSpacing(0);
    // Makes the containers added so far children of the page.
    setLayout(m_layout);

    const int kind = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
    const CAccountIocMgr* registry = CAccountIocMgr::GetInstance();
    m_riskPanel = registry->ResolvePanel(kind, AccountIoc_RiskInfoWnd);
    m_figuresPanel = registry->ResolvePanel(kind, AccountIoc_DetailInfoWnd);
    // A cross-cast, as CUIInterface is no QWidget; a null panel stays null.
    AddCustomWidget(AccountInfoLayout_Risk, dynamic_cast<QWidget*>(m_riskPanel));
    AddCustomWidget(AccountInfoLayout_Figures, dynamic_cast<QWidget*>(m_figuresPanel));

    // An observer is worth making only if a panel can show its data.
    if ((m_riskPanel || m_figuresPanel) && !CAccountObserverCenter::GetInstance()->GetObserver(kind)) {
        m_observer = registry->ResolveObserver(kind);
        if (m_observer)
            m_observer->setParent(this);
    }
}

// The panels go with their area containers, which are the page's children.
CAccountInfoWnd::~CAccountInfoWnd() = default;

void CAccountInfoWnd::reLayout()
{
    const struct
    {
        EAccountInfoLayout area;
        const char* name;
    } areas[] = {{AccountInfoLayout_Risk, "borderWdg"}, {AccountInfoLayout_Figures, "commonWdg"}};
    for (const auto& area : areas) {
        if (QWidget* container = getWidget(area.area)) {
            container->setObjectName(QLatin1String(area.name));
            m_layout->addWidget(container);
        }
    }
    m_layout->addStretch();
}
