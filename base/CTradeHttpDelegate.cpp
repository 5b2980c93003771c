#include "CTradeHttpDelegate.h"

#include "CHttpResponse.h"
#include "KestMetaTypes.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>

namespace {

bool IsInvalidTokenStatus(double status)
{
    const double whole = std::trunc(status);
    return whole == 1001.0 || whole == 1002.0 || whole == 1101.0 || whole == 1102.0 || whole == 1401.0;
}

} // namespace

CTradeHttpDelegate::CTradeHttpDelegate()
{
    KestMetaTypes::Register();
    // Lives in the application thread even when a pool thread asks first, so that
    // receivers never depend on a worker thread that may end.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

CTradeHttpDelegate::~CTradeHttpDelegate() = default;

CTradeHttpDelegate* CTradeHttpDelegate::GetInstance()
{
    static CTradeHttpDelegate* const instance = new CTradeHttpDelegate;
    return instance;
}

int CTradeHttpDelegate::RspCallBack(int /*code*/, CHttpResponse* response)
{
    if (!response || !IsInvalidTokenStatus(response->status))
        return 0;
    emit TokenInvalid(response->message);
    return -1;
}
