#pragma once

#include "CBaseIocMgr.h"
#include "CNonCopyable.h"
#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

#include <vector>

// The page registry: per trade sub-page (ESubMenu) and account kind, the factory of the
// page the trade main window shows there. Every slot's result type is QWidget.
class KESTWIDGET_EXPORT CTradeIocMgr final : public CBaseIocMgr<ESubMenu, 13>, public CNonCopyable
{
public:
    // Created and filled on the first call; never destroyed.
    static CTradeIocMgr* GetInstance();

    // The registrations, one row per page and account kind.
    static const std::vector<IocRow>& Rows();

private:
    CTradeIocMgr();

    void RegisterAll() override;
};
