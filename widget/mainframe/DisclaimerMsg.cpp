/*
 * Popup that checks the configured address and loads it into a web view once, at construction.
 */
#include "DisclaimerMsg.h"

#include "CUrlCfg.h"
#include "CWebLink.h"
#include "CWebView.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>

DisclaimerMsg::DisclaimerMsg(QWidget* parent)
    : BasePopupWnd(parent, false)
{
    setObjectName(QStringLiteral("DisclaimerMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setTitleWnd(QStringLiteral("免责声明"));
    resize(800, 600);
    m_view = new CWebView;
    m_layout = new QVBoxLayout(getMidWidget());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_view);
    // StrictMode makes a malformed address an invalid QUrl instead of letting Qt repair it.
    const QUrl url(CUrlCfg::GetInstance()->GetDisclaimerUrl(), QUrl::StrictMode);
    if (CWebLink::IsWebPage(url))
        m_view->load(url);
    else
        qWarning("DisclaimerMsg: no valid disclaimer address configured; the page stays empty");
}

DisclaimerMsg::~DisclaimerMsg()
{
    // Runs before the base's destructor; a deleted child leaves its parent's list, so it is not
    // deleted twice.
    m_view->stop();
    delete m_view;
}
