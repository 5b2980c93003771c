#include "CCustomService.h"

#include "CTokenPage.h"
#include "CUrlCfg.h"
#include "CWebView.h"

#include <QVBoxLayout>

CCustomService::CCustomService(QWidget* parent)
    : BasePopupWnd(parent, false)
{
    setObjectName(QStringLiteral("CCustomService"));
    setTitleWnd(QStringLiteral("客服"));
    SetTheme(EPopupTheme_Light);
    resize(750, 600);
    QWidget* middle = getMidWidget();
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new CWebView(middle);
    m_layout->addWidget(m_webView);
    connect(m_webView, &CWebView::titleChanged, this, &CCustomService::slotTitleChange);
}

CCustomService::~CCustomService() = default;

void CCustomService::ShowService()
{
    CTokenPage::Load(m_webView, CUrlCfg::GetInstance()->GetCustomServiceUrl(), {}, "CCustomService");
    show();
}

void CCustomService::slotTitleChange(QString title)
{
    // Until the page names itself the engine titles it with its address, token and all:
    // that text never becomes the window's title.
    if (title.contains(QLatin1String("token=")))
        return;
    if (!title.contains(QLatin1String(".html")))
        setTitleWnd(title);
}
