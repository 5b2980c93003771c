/*
 * Puts the login token into a page address and loads the result only if the link policy accepts
 * it. Load builds the address through Address and checks it before the view gets it; a refused one
 * ends in ShowRefusal, which fills the view with a small local page. The token is read on each
 * call, so it belongs to the broker that is current then.
 */
#include "CTokenPage.h"

#include "CLinkPolicy.h"
#include "CPageUrl.h"
#include "CUserMngCenter.h"

#include <QWebEngineView>
#include <QtDebug>

QUrl CTokenPage::Address(const QString& address, const QList<QPair<QString, QString>>& extra)
{
    const QString token = QString::fromStdString(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token);
    QList<QPair<QString, QString>> items{qMakePair(QStringLiteral("token"), token)};
    items.append(extra);
    return CPageUrl::WithQueryItems(address, items);
}

namespace {

// A page of its own in the view, so that the window says why it stays empty. It keeps the
// window's title, which a page title would otherwise replace.
void ShowRefusal(QWebEngineView* view, const QString& text)
{
    const QString title = view->window()->windowTitle().toHtmlEscaped();
    // Both texts go through one two-argument arg call, so a "%2" inside the title is not taken for
    // a marker.
    view->setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                 "<body style=\"margin:0;display:flex;height:100vh;align-items:center;"
                                 "justify-content:center;font-family:sans-serif;font-size:14px;color:#666;\">"
                                 "<p>%2</p></body></html>")
                      .arg(title, text.toHtmlEscaped()));
}

} // namespace

QString CTokenPage::NoAddressText()
{
    return QStringLiteral("未配置此页面的地址，无法打开。");
}

QString CTokenPage::UnsafeAddressText()
{
    return QStringLiteral("此页面的地址不安全（须为 https），为保护您的登录信息，已停止打开。");
}

bool CTokenPage::Load(QWebEngineView* view, const QString& address, const QList<QPair<QString, QString>>& extra,
                      const char* who)
{
    const QUrl url = Address(address, extra);
    if (!CLinkPolicy::IsPrivateLink(url)) {
        qWarning().noquote() << who << ": page not loaded, the token would travel in the clear:"
                             << CLinkPolicy::ForLog(url);
        // Within a refusal, an address of blanks only, such as "  ", counts as not configured.
        ShowRefusal(view, address.trimmed().isEmpty() ? NoAddressText() : UnsafeAddressText());
        return false;
    }
    view->load(url);
    return true;
}
