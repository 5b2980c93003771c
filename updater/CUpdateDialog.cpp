/*
 * Puts the update window into an always-on-top tool popup and ends the event loop on closing.
 */
#include "CUpdateDialog.h"

#include <QApplication>

CUpdateDialog::CUpdateDialog(const std::optional<UpdateHandOver::Target>& target, QWidget* parent,
                             CUpdateWindow::StartMode mode)
    : BasePopupWnd(parent, false)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setTitleWnd(QStringLiteral("软件更新"));
    m_window = new CUpdateWindow(target, this, mode);
    addMidWidget(m_window);
}

void CUpdateDialog::CloseParent()
{
    // Only leaves the event loop: the update window's destructor, which waits for the run, comes
    // later, when main's scope ends.
    QApplication::quit();
}

void CUpdateDialog::reject()
{
    CloseParent();
}
