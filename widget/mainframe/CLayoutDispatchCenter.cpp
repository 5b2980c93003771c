/*
 * Keeps the last requested visibility for each area and announces each request by signal, through
 * one shared instance.
 */
#include "CLayoutDispatchCenter.h"

#include <QCoreApplication>

#include <mutex>

namespace {

void RegisterMetaTypes()
{
    // Both the startup hook and the constructor come here, so the guard makes the second call do
    // nothing; the constructor's call covers an instance created before the application object.
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<EWidgetType>();
        qRegisterMetaType<EVisibleState>();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterMetaTypes)

CLayoutDispatchCenter* CLayoutDispatchCenter::GetInstance()
{
    static CLayoutDispatchCenter* const instance = new CLayoutDispatchCenter;
    return instance;
}

CLayoutDispatchCenter::CLayoutDispatchCenter()
{
    RegisterMetaTypes();
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

CLayoutDispatchCenter::~CLayoutDispatchCenter() = default;

void CLayoutDispatchCenter::SetWidgetState(EWidgetType type, EVisibleState visible)
{
    m_states[type] = visible;
    emit Signal_Widget_State_Change(type, visible);
}
