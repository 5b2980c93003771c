/*
 * Loads a transfer page into a web view that is created on demand. OnLoad asks the virtual
 * GetTransUrl and GetTransToken for the address and token, checks the resulting URL against the
 * configured hosts, and only then calls view(). The subclasses choose the address and the
 * CTradeStep signal that triggers the load.
 */
#include "BankTrans.h"

#include "CConfiguredHosts.h"
#include "CLinkPolicy.h"
#include "CPageUrl.h"
#include "CStyleConfig.h"
#include "CTradeStep.h"
#include "CUrlCfg.h"
#include "CUserMngCenter.h"
#include "CWebConnct.h"
#include "CWebLink.h"
#include "CWebView.h"
#include "WidgetLog.h"

#include <QDebug>
#include <QVBoxLayout>
#include <QWebEnginePage>

BankTrans::BankTrans(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContextMenuPolicy(Qt::NoContextMenu);
}

BankTrans::~BankTrans() = default;

QString BankTrans::GetTransUrl() const
{
    return CUrlCfg::GetInstance()->GetTransferLoginUrl();
}

QString BankTrans::GetTransToken() const
{
    return QString::fromStdString(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token);
}

// Creates the view once and returns the same one afterwards. The bridge is registered here, before
// OnLoad starts the first load. The view belongs to this widget and the bridge to the page, so
// neither is deleted by hand.
CWebView* BankTrans::view()
{
    if (m_view)
        return m_view;
    m_view = new CWebView(this);
    m_view->page()->setBackgroundColor(CStyleConfig::GetInstance()->WebPageBGColor());
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_view, &CWebView::urlChanged, this, &BankTrans::LoadExternalUrl);
    m_bridge = new CWebConnct(m_view->page());
    m_view->RegisterJsCallBack(m_bridge);
    connect(m_bridge, &CWebConnct::Signal_Url_Change, this,
            [](const QString& url) { CWebLink::OpenInBrowser(url, "BankTrans"); });
    layout()->addWidget(m_view);
    return m_view;
}

void BankTrans::OnLoad()
{
    const QString address = GetTransUrl().trimmed();
    // An empty or refused address returns before view() is called, so it starts no web engine and
    // leaves a page loaded earlier in place.
    if (address.isEmpty()) {
        qWarning() << "Invalid transfer url ...";
        return;
    }
    const QString token = GetTransToken();
    const QUrl url = token.isEmpty() ? QUrl(address) : CPageUrl::WithQueryItem(address, QStringLiteral("token"), token);
    if (!CConfiguredHosts::FromConfig().IsFirstParty(url)) {
        qWarning().noquote() << "BankTrans: not a first-party page, not loaded:" << CLinkPolicy::ForLog(url);
        return;
    }
    qCDebug(lcKestAccount).noquote() << "BankTrans: loading" << CLinkPolicy::ForLog(url);
    view()->load(url);
}

void BankTrans::LoadExternalUrl(QUrl url)
{
    Q_UNUSED(url)
}

DepositGlobal::DepositGlobal(QWidget* parent) : BankTrans(parent)
{
    // OnLoad is not virtual but calls the virtual GetTransUrl, so this one connection loads the
    // address of whichever subclass the object is.
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_In_Money, this, &DepositGlobal::OnLoad);
}

QString DepositGlobal::GetTransUrl() const
{
    return CUrlCfg::GetInstance()->GetTransferInUrl();
}

WithdrawGlobal::WithdrawGlobal(QWidget* parent) : BankTrans(parent)
{
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Out_Money, this, &WithdrawGlobal::OnLoad);
}

QString WithdrawGlobal::GetTransUrl() const
{
    return CUrlCfg::GetInstance()->GetTransferOutUrl();
}

// Address and signal connection both come from the base; connecting again here would load the page
// twice per signal.
DepositHongKong::DepositHongKong(QWidget* parent) : DepositGlobal(parent) {}

WithdrawHongkong::WithdrawHongkong(QWidget* parent) : WithdrawGlobal(parent) {}
