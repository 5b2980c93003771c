/*
 * Wraps CPreUpdateWnd in a popup: the content's SigClose closes the dialog, which ends its exec,
 * and the caller then reads the content's result through HandedOver.
 */
#include "CPreUpdateDialog.h"

#include "CPreUpdateWnd.h"

CPreUpdateDialog::CPreUpdateDialog(QWidget* parent, CPreUpdateMgr* manager)
    : BasePopupWnd(parent, false)
    , m_content(new CPreUpdateWnd(this, manager))
{
    setObjectName(QStringLiteral("CPreUpdateDialog"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setTitleWnd(QStringLiteral("软件更新"));
    addMidWidget(m_content);
    connect(m_content, &CPreUpdateWnd::SigClose, this, &CPreUpdateDialog::close);
}

CPreUpdateDialog::~CPreUpdateDialog() = default;

bool CPreUpdateDialog::HandedOver() const
{
    return m_content->HandedOver();
}
