/*
 * Fills a popup's middle area with one web view and joins the page's scripts to the desktop. Both
 * bridge signals end in OpenOutside, so an address a script reports leaves the popup, while
 * ChangeUrl loads into the view itself.
 */
#include "CWebPopUp.h"

#include "CSystemBrowser.h"
#include "CWebConnct.h"
#include "CWebView.h"

#include <QIcon>
#include <QUrl>
#include <QVBoxLayout>

CWebPopUp::CWebPopUp(QWidget* parent, bool theme)
    : BasePopupWnd(parent, false)
    , m_view(new CWebView(this))
    , m_layout(new QVBoxLayout(getMidWidget()))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_view);
    if (theme)
        SetTheme(EPopupTheme_Light);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));

    auto* bridge = new CWebConnct(this);
    m_view->RegisterJsCallBack(bridge);
    connect(bridge, &CWebConnct::Signal_Url_Change, this, &CWebPopUp::OpenOutside);
    connect(bridge, &CWebConnct::Signal_Open_Pdf_File, this, &CWebPopUp::OpenOutside);
}

CWebPopUp::~CWebPopUp() = default;

void CWebPopUp::ChangeUrl(const QString& url)
{
    // Tolerant parsing mends small slips, such as a space in the path, where strict parsing would
    // give an invalid URL.
    m_view->load(QUrl(url, QUrl::TolerantMode));
}

void CWebPopUp::OpenOutside(const QString& url)
{
    CSystemBrowser::Open(url, "CWebPopUp");
}
