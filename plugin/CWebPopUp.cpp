#include "CWebPopUp.h"

#include "CWebConnct.h"
#include "CWebView.h"

#include <QDebug>
#include <QDesktopServices>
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
    m_view->load(QUrl(url, QUrl::TolerantMode));
}

void CWebPopUp::OpenOutside(const QString& url)
{
    const QUrl address(url, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "CWebPopUp: refused to open an address outside, scheme"
                             << (scheme.isEmpty() ? QStringLiteral("(none)") : scheme);
        return;
    }
    QDesktopServices::openUrl(address);
}
