#include "CTradeIocMgr.h"

#include <QWidget>

CTradeIocMgr* CTradeIocMgr::GetInstance()
{
    static CTradeIocMgr* const instance = new CTradeIocMgr;
    return instance;
}

// Each page adds its rows here, as MakeIocRow<QWidget, Page>(kind, SubMenu_…), and the
// registry's resolve-matrix test the same rows.
const std::vector<IocRow>& CTradeIocMgr::Rows()
{
    static const std::vector<IocRow> rows = {};
    return rows;
}

CTradeIocMgr::CTradeIocMgr()
{
    RegisterAll();
}

void CTradeIocMgr::RegisterAll()
{
    RegisterRows(Rows());
}
