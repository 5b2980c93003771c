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

bool CTokenPage::Load(QWebEngineView* view, const QString& address, const QList<QPair<QString, QString>>& extra,
                      const char* who)
{
    const QUrl url = Address(address, extra);
    if (!CLinkPolicy::IsPrivateLink(url)) {
        qWarning().noquote() << who << ": page not loaded, the token would travel in the clear:"
                             << CLinkPolicy::ForLog(url);
        return false;
    }
    view->load(url);
    return true;
}
