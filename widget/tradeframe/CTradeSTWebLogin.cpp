/*
 * Shows a login page in an embedded web view and turns the result it reports into a signal. Every
 * load goes through loadUrl, which checks the address, attaches the bridge and the interceptor,
 * sets the account cookie and only then loads. A failed login and the back button both call it
 * again with the address kept in m_url. The back button also replaces the view, while the bridge
 * and the interceptor live as long as the window.
 */
#include "CTradeSTWebLogin.h"

#include "CConfiguredHosts.h"
#include "CPasswordTransport.h"
#include "CUserMngCenter.h"
#include "CWebConnct.h"
#include "KestConfig.h"
#include "TradeLoginSupport.h"
#include "WebUrlRequesInterceptor.h"
#include "WebViewSTLogin.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtDebug>

namespace {

QPushButton* TitleButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("systemMode", QStringLiteral("WIN"));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CTradeSTWebLogin::CTradeSTWebLogin(QWidget* parent)
    : PopupWnd(parent)
    , m_mainLayout(new QVBoxLayout)
    , m_titleLayout(new QHBoxLayout)
    , m_title(new QLabel(this))
    , m_closeBtn(TitleButton("closeBtn", this))
    , m_miniBtn(TitleButton("miniBtn", this))
    , m_backBtn(TitleButton("backBtn", this))
    , m_view(new WebViewSTLogin(this))
    , m_bridge(new CWebConnct(this))
    , m_interceptor(new WebUrlRequesInterceptor(this))
{
    setObjectName(QLatin1String(TradeLoginSupport::kWebLoginWindowName));
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    resize(900, 640);
    m_title->setObjectName(QStringLiteral("user"));
    // Keeps a title passed in by a caller from being rendered as HTML.
    m_title->setTextFormat(Qt::PlainText);
    m_miniBtn->hide();
    // Stays hidden until the view reports an address change, when slotBackBtn shows it.
    m_backBtn->hide();

    m_titleLayout->addStretch();
    m_titleLayout->addWidget(m_title);
    m_titleLayout->addStretch();
    m_titleLayout->addWidget(m_backBtn);
    m_titleLayout->addWidget(m_closeBtn);
    m_mainLayout->setContentsMargins(1, 1, 1, 1);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addLayout(m_titleLayout);
    m_mainLayout->addWidget(m_view, 1);
    setLayout(m_mainLayout);

    connect(m_view, &WebViewSTLogin::sig_UrlChange, this, &CTradeSTWebLogin::slotBackBtn);
    connect(m_bridge, &CWebConnct::Signal_Login_Result, this, &CTradeSTWebLogin::slotSendSig);
    connect(m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_miniBtn, &QPushButton::clicked, this, &QWidget::showMinimized);
    // Going back means starting over at m_url in a new view, not one step back in the page
    // history.
    connect(m_backBtn, &QPushButton::clicked, this, [this] {
        if (m_backBtn->isVisible())
            m_backBtn->hide();
        slotBackLodeUrl();
    });
}

CTradeSTWebLogin::~CTradeSTWebLogin() = default;

void CTradeSTWebLogin::setTitleText(QString text)
{
    if (text.isEmpty())
        return;
    m_title->setText(text);
    setWindowTitle(text);
}

void CTradeSTWebLogin::loadUrl(QString url)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it, so the check
    // below does not judge a guessed host.
    const QUrl address(url, QUrl::StrictMode);
    // The page gets the trade account and reports the login: only a configured host may.
    if (!CConfiguredHosts::FromConfig().IsFirstParty(address)) {
        // Query, fragment and user info can carry login data, so they are kept out of the log.
        qWarning().noquote() << "CTradeSTWebLogin: not a configured first-party address, not loaded:"
                             << address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
        // Returning before m_url is set leaves the last accepted address in place for retries, and
        // the page on screen untouched.
        return;
    }
    m_view->RegisterJsCallBack(m_bridge);
    m_url = url;
    // On the page rather than the shared profile: the other web windows keep their own.
    m_view->page()->setUrlRequestInterceptor(m_interceptor);
    // Set ahead of the load so that the page's first request can carry the account, and set again
    // on each load so that a retry uses the account current by then.
    SetLoginCookie();
    m_view->load(address);
}

void CTradeSTWebLogin::SetLoginCookie()
{
    QWebEngineCookieStore* store = m_view->page()->profile()->cookieStore();
    const KestConfig* config = KestConfig::getInstance();
    QNetworkCookie cookie(config->GetCookieNameStr().toLatin1(),
                          QByteArray::fromStdString(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().trade_account));
    cookie.setDomain(config->GetCookieDomainStr());
    // Over https only; a cookie of this machine's own address never leaves it, so the local
    // login page of tests and the demo, served over plain http, gets it too.
    cookie.setSecure(!CPasswordTransport::IsLoopbackHost(config->GetCookieDomainStr()));
    store->setCookie(cookie);
    store->loadAllCookies();
}

void CTradeSTWebLogin::slotSendSig(bool result)
{
    if (result) {
        // Disconnected before the signal goes out, so a repeated report, even one arriving while
        // receivers still run, cannot announce success twice. Later failures no longer restart the
        // page either.
        disconnect(m_bridge, &CWebConnct::Signal_Login_Result, this, &CTradeSTWebLogin::slotSendSig);
        emit sigWebLoginSuccessed();
        return;
    }
    loadUrl(m_url);
}

void CTradeSTWebLogin::slotBackBtn()
{
    // isHidden asks about the button itself; isVisible would also be false while the window is not
    // shown.
    if (m_backBtn->isHidden())
        m_backBtn->show();
}

void CTradeSTWebLogin::slotBackLodeUrl()
{
    // Deferred to the event loop, since the old view may still have calls of its own in progress.
    if (m_view)
        m_view->deleteLater();
    m_view = new WebViewSTLogin(this);
    // Connections belong to the old view and end with it, so the new one needs its own; loadUrl
    // likewise attaches the bridge and the interceptor to the new page.
    connect(m_view, &WebViewSTLogin::sig_UrlChange, this, &CTradeSTWebLogin::slotBackBtn);
    m_mainLayout->addWidget(m_view, 1);
    loadUrl(m_url);
}
