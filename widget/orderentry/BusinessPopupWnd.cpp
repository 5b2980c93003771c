/*
 * Asks a question with two buttons and, on the confirming one, opens an explanation, sends the
 * upgrade request and closes. Ask is the way in: it searches the open top-level windows before it
 * makes a new popup.
 */
#include "BusinessPopupWnd.h"

#include "BusinessInfoWnd.h"
#include "CHsgtUpgrade.h"
#include "CUserMngCenter.h"
#include "NoticeSupport.h"

#include <QApplication>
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
    // Must run before close, because it still reads this popup's parent and broker name, and a
    // popup made by Ask deletes itself once closed.
    slotShowPopu();
    close();
}

void BusinessPopupWnd::slotShowPopu()
{
    // The explanation belongs to the window asked over: this popup closes behind it.
    QWidget* window = parentWidget();
    BasePopupWnd* info = nullptr;
    // A substring test: any name containing 全球 gets the global explanation, while every other
    // name, even an empty one, gets BusinessHkWnd.
    if (m_brokerName.contains(QStringLiteral("全球")))
        info = new BusinessGlobalWnd(window);
    else
        info = new BusinessHkWnd(window);
    KestNotice::ShowModal(info);
    // The token is read at this moment, unlike the broker name, which was kept at construction.
    CHsgtUpgrade::Send(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token);
}

void BusinessPopupWnd::Ask(QWidget* window)
{
    // Hidden popups do not count, and when RaiseIfOpen answers false the search goes on, ending in
    // a new popup.
    for (QWidget* open : QApplication::topLevelWidgets()) {
        if (qobject_cast<BusinessPopupWnd*>(open) && open->isVisible() && KestNotice::RaiseIfOpen(open))
            return;
    }
    KestNotice::ShowModal(new BusinessPopupWnd(window));
}
