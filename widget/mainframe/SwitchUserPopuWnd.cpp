/*
 * Builds a modal yes-or-no question whose confirming slot hands over to CAppReboot; the two slots
 * do the same thing.
 */
#include "SwitchUserPopuWnd.h"

#include "CAppReboot.h"

#include <QLabel>
#include <QVBoxLayout>

SwitchUserPopuWnd::SwitchUserPopuWnd(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setTitleWnd(QStringLiteral("温馨提示"));
    setModal(true);
    QWidget* middle = getMidWidget();
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(30, 9, 15, 9);
    // The popup is only the first parent: adding the label to the layout moves it under the middle
    // widget.
    m_text = new QLabel(QStringLiteral("切换后会重启客户端，是否确认切换？"), this);
    m_text->setObjectName(QStringLiteral("text"));
    m_layout->addStretch();
    m_layout->addWidget(m_text);
    m_layout->addStretch();
    setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    setFixedSize(340, 243);
}

void SwitchUserPopuWnd::SltSureBtnClicked()
{
    CAppReboot::Run();
}

void SwitchUserPopuWnd::slotRebootOk()
{
    CAppReboot::Run();
}
