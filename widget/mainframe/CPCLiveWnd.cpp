/*
 * Shows a live page under a title bar and opens the web addresses it asks for in one reused popup.
 * A request comes from the bridge as Signal_Url_Change and reaches SltUrlChange, which checks the
 * address before the popup sees it. The popup is held by a QPointer, so code here tests it before
 * use.
 */
#include "CPCLiveWnd.h"

#include "CUrlCfg.h"
#include "CWebConnct.h"
#include "CWebLink.h"
#include "CWebPageTitle.h"
#include "CWebPopUp.h"
#include "CWebView.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>

CPCLiveWnd::CPCLiveWnd(QWidget* parent)
    : CWebPageWnd(parent, QStringLiteral("PCLiveWnd"), QStringLiteral("Kest视角"), new CPCLiveTitle)
    , m_popup(new CWebPopUp(nullptr, false))
{
    m_popup->setTitleWnd(QStringLiteral("Kest视角"));
    m_popup->resize(900, 580);
    reLayout();
    setLayout(m_layout);
    AddCustomWidget(PCLiveLayout_Title, m_title);
    AddCustomWidget(PCLiveLayout_Center, m_view);
    // Browser plug-ins stay off: the page needs none, and they only widen what a page can run.
    connect(m_bridge, &CWebConnct::Signal_Url_Change, this, &CPCLiveWnd::SltUrlChange);
}

CPCLiveWnd::~CPCLiveWnd()
{
    // Does nothing when closeEvent's deleteLater has already destroyed the popup, because the
    // QPointer is then null.
    delete m_popup;
}

void CPCLiveWnd::Show()
{
    ShowPage(CUrlCfg::GetInstance()->GetPCLive());
}

void CPCLiveWnd::reLayout()
{
    QWidget* title = getWidget(PCLiveLayout_Title);
    title->setObjectName(QStringLiteral("titleTop"));
    title->setFixedHeight(30);
    QWidget* center = getWidget(PCLiveLayout_Center);
    center->setObjectName(QStringLiteral("liveCenter"));
    m_layout->addWidget(title);
    m_layout->addWidget(center);
}

void CPCLiveWnd::closeEvent(QCloseEvent* event)
{
    if (m_popup)
        m_popup->deleteLater();
    CWebPageWnd::closeEvent(event);
}

void CPCLiveWnd::SltUrlChange(const QString& url)
{
    // Strict parsing makes a malformed address invalid, where the tolerant default would try to
    // repair it.
    const QUrl address(url, QUrl::StrictMode);
    if (!CWebLink::IsWebPage(address)) {
        qWarning().noquote() << "CPCLiveWnd: the page asked to open an address that is not a web page; scheme"
                             << (address.scheme().isEmpty() ? QStringLiteral("(none)") : address.scheme());
        return;
    }
    if (!m_popup)
        return;
    if (m_popup->isHidden())
        m_popup->show();
    // A popup already open is reused: the new address replaces the page it shows.
    m_popup->ChangeUrl(address.toString(QUrl::FullyEncoded));
    m_popup->activateWindow();
}
