#include "CAccountIocMgr.h"

#include <QWidget>

CAccountIocMgr* CAccountIocMgr::GetInstance()
{
    static CAccountIocMgr* const instance = new CAccountIocMgr;
    return instance;
}

// Each class registered here adds its rows, as MakeIocRow<SlotType, Class>(kind, slot),
// and the registry's resolve-matrix test the same rows.
const std::vector<IocRow>& CAccountIocMgr::Rows()
{
    static const std::vector<IocRow> rows = {};
    return rows;
}

CAccountIocMgr::CAccountIocMgr()
{
    RegisterAll();
}

void CAccountIocMgr::RegisterAll()
{
    RegisterFactories();
}

void CAccountIocMgr::RegisterFactories()
{
    RegisterRows(Rows());
}
