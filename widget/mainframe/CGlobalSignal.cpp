#include "CGlobalSignal.h"

#include <QCoreApplication>

CGlobalSignal* CGlobalSignal::GetInstance()
{
    // Never destroyed: windows may still disconnect from it while the process ends.
    static CGlobalSignal* const instance = new CGlobalSignal;
    return instance;
}

CGlobalSignal::CGlobalSignal()
{
    GlobalSignalRegisterMetaTypes();
    // Direct connections need the hub on the GUI thread, whichever thread asked first.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

CGlobalSignal::~CGlobalSignal() = default;

EMultiContentType CGlobalSignal::GetMultiContentType() const
{
    return m_multiContentType;
}

void CGlobalSignal::SetMultiContentType(EMultiContentType type)
{
    m_multiContentType = type;
}

bool CGlobalSignal::IsFastTradeReq() const
{
    return m_bFastTradeReq;
}

void CGlobalSignal::SetIsFastTradeReq(bool fastTradeReq)
{
    m_bFastTradeReq = fastTradeReq;
}

void CGlobalSignal::SwitchMultiColumn(EMultiContentType type)
{
    emit Signal_SwitchMultiColumn(type, ColumnPeriod_Build, MultiColumn_Four);
}
