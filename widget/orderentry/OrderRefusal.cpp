/*
 * Logs why an order was not sent and shows the same reason in a toast.
 */
#include "OrderRefusal.h"

#include "CStyleConfig.h"
#include "CToast.h"
#include "NoticeSupport.h"
#include "WidgetLog.h"

#include <QtDebug>

void ShowOrderRefusal(const QString& reason)
{
    qCInfo(lcKestOrderEntry).noquote() << "order not sent:" << reason;
    auto* toast = new CToast;
    toast->setObjectName(QStringLiteral("orderRefusal"));
    toast->SetIcon(CStyleConfig::GetInstance()->IconToastFail());
    toast->SetText(QStringLiteral("下单失败\n") + reason);
    // Sized before centring, since the centred position depends on the final size.
    toast->adjustSize();
    KestNotice::CentreOnWork(toast);
    toast->ShowFor(3);
}
