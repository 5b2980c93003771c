#include "CTradeOperIocMgr.h"

#include <QWidget>

CTradeOperIocMgr* CTradeOperIocMgr::GetInstance()
{
    static CTradeOperIocMgr* const instance = new CTradeOperIocMgr;
    return instance;
}

// Each class registered here adds its rows, as MakeIocRow<SlotType, Class>(kind, slot),
// and the registry's resolve-matrix test the same rows.
const std::vector<IocRow>& CTradeOperIocMgr::Rows()
{
    static const std::vector<IocRow> rows = {};
    return rows;
}

CTradeOperIocMgr::CTradeOperIocMgr()
{
    RegisterAll();
}

void CTradeOperIocMgr::RegisterAll()
{
    RegisterRows(Rows());
}
