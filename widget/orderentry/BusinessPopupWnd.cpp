#include "BusinessPopupWnd.h"

#include "BusinessInfoWnd.h"
#include "CHsgtUpgrade.h"
#include "CUserMngCenter.h"

#include <QHBoxLayout>
#include <QLabel>

BusinessPopupWnd::BusinessPopupWnd(QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_middContent(new QLabel(QStringLiteral("您尚未开通沪深港通业务，是否开通？")))
    , m_layout(new QHBoxLayout)
    , m_brokerName(QString::fromStdString(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_name))
{
    setTitleWnd(QStringLiteral("温馨提示"));
    setModal(true);
    m_middContent->setObjectName(QStringLiteral("middContent"));
    m_layout->addStretch();
    m_layout->addWidget(m_middContent);
    m_layout->addStretch();
    getMidWidget()->setLayout(m_layout);
    setBtnText({QStringLiteral("开通"), QStringLiteral("取消")});
    setFixedSize(340, 200);
}

void BusinessPopupWnd::SltSureBtnClicked()
{
    slotShowPopu();
    close();
}

void BusinessPopupWnd::slotShowPopu()
{
    if (m_brokerName.contains(QStringLiteral("全球"))) {
        BusinessGlobalWnd info(nullptr);
        info.exec();
    } else {
        BusinessHkWnd info(nullptr);
        info.exec();
    }
    CHsgtUpgrade::Send(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token);
}
