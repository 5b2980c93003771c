/*
 * Puts the confirm window into a popup frame: the frame's confirm button starts the window's
 * submission, and the window's signals close the frame or switch that button.
 */
#include "CSubscribeConfirmDialog.h"

#include "CSubscribeConfirmWindow.h"

CSubscribeConfirmDialog::CSubscribeConfirmDialog(QWidget* parent)
    : BasePopupWnd(parent, true), m_window(new CSubscribeConfirmWindow(this))
{
    addMidWidget(m_window);
    setTitleWnd(QStringLiteral("认购申请"));
    setBtnText({QStringLiteral("确认申请"), QStringLiteral("取消")});
    setWindowFlags(windowFlags() | Qt::Tool);
    connect(m_window, &CSubscribeConfirmWindow::SigClose, this, &QWidget::close);
    // Busy is inverted: true disables the button, false enables it again.
    connect(m_window, &CSubscribeConfirmWindow::SigBusy, this, [this](bool busy) { setSureBtnState(!busy); });
}

void CSubscribeConfirmDialog::SetConfirmInfo(const SubscribeConfirmInfo& info)
{
    m_window->SetConfirmInfo(info);
}

void CSubscribeConfirmDialog::SltSureBtnClicked()
{
    m_window->SubmitApplication();
}
