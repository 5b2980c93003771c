/*
 * Maps an account kind and a slot to the class to create for them. Rows holds the table, the
 * constructor hands it to the base registry, and the Resolve methods create objects through the
 * base's template. A slot's rows are registered under one result type, so the Resolve methods that
 * take a slot check it before asking for that type.
 */
#include "CAccountIocMgr.h"

#include "CAccountDetailWnd.h"
#include "CAccountObserver.h"
#include "CBaseDetailWnd.h"
#include "CFastDetailWnd.h"
#include "CIBAccountObserver.h"
#include "CIBDetailInfoWnd.h"
#include "CIBFastDetailWnd.h"
#include "CIBDetailWnd.h"
#include "CIBSafeGradeInfoWnd.h"
#include "CSMDetailInfoWnd.h"
#include "CSMSafeGradeInfoWnd.h"
#include "CSTAccountObserver.h"
#include "CSTDetailWnd.h"
#include "CSTFastDetailWnd.h"
#include "CSTSafeGradeWnd.h"
#include "CUIInterface.h"

#include <QWidget>

CAccountIocMgr* CAccountIocMgr::GetInstance()
{
    // A local static is initialised once even if first calls coincide, so there is a single
    // registry.
    static CAccountIocMgr* const instance = new CAccountIocMgr;
    return instance;
}

// Each class registered here adds its rows, as MakeIocRow<SlotType, Class>(kind, slot),
// and the registry's resolve-matrix test the same rows.
const std::vector<IocRow>& CAccountIocMgr::Rows()
{
    // The first template argument has to be the type the slot's Resolve method asks for, so
    // QWidget for AccountIoc_SafeGradeWnd. Kinds 0 and 1 share their classes. A kind may lack a
    // slot: 0 has no row for AccountIoc_RiskInfoWnd, so ResolvePanel gives null there.
    static const std::vector<IocRow> rows = {
        MakeIocRow<CBaseAccountObserver, CAccountObserver>(0, AccountIoc_Observer),
        MakeIocRow<CBaseAccountObserver, CAccountObserver>(1, AccountIoc_Observer),
        MakeIocRow<CBaseAccountObserver, CIBAccountObserver>(2, AccountIoc_Observer),
        MakeIocRow<CBaseAccountObserver, CSTAccountObserver>(3, AccountIoc_Observer),
        MakeIocRow<CBaseDetailWnd, CAccountDetailWnd>(0, AccountIoc_DetailWnd),
        MakeIocRow<CBaseDetailWnd, CAccountDetailWnd>(1, AccountIoc_DetailWnd),
        MakeIocRow<CBaseDetailWnd, CIBDetailWnd>(2, AccountIoc_DetailWnd),
        MakeIocRow<CBaseDetailWnd, CSTDetailWnd>(3, AccountIoc_DetailWnd),
        MakeIocRow<QWidget, CSTSafeGradeWnd>(3, AccountIoc_SafeGradeWnd),
        MakeIocRow<CUIInterface, CIBSafeGradeInfoWnd>(2, AccountIoc_RiskInfoWnd),
        MakeIocRow<CUIInterface, CSMSafeGradeInfoWnd>(3, AccountIoc_RiskInfoWnd),
        MakeIocRow<CUIInterface, CIBDetailInfoWnd>(2, AccountIoc_DetailInfoWnd),
        MakeIocRow<CUIInterface, CSMDetailInfoWnd>(3, AccountIoc_DetailInfoWnd),
        MakeIocRow<CBaseDetailWnd, CFastDetailWnd>(0, AccountIoc_FastDetailWnd),
        MakeIocRow<CBaseDetailWnd, CFastDetailWnd>(1, AccountIoc_FastDetailWnd),
        MakeIocRow<CBaseDetailWnd, CIBFastDetailWnd>(2, AccountIoc_FastDetailWnd),
        MakeIocRow<CBaseDetailWnd, CSTFastDetailWnd>(3, AccountIoc_FastDetailWnd),
    };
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

CBaseAccountObserver* CAccountIocMgr::ResolveObserver(int kind) const
{
    // The slot is fixed, so there is none to check.
    return Resolve<CBaseAccountObserver>(kind, AccountIoc_Observer);
}

CBaseDetailWnd* CAccountIocMgr::ResolveDetailWnd(int kind, int slot) const
{
    // Kind 2 with AccountIoc_DetailWnd gives a new CIBDetailWnd; with AccountIoc_SafeGradeWnd the
    // result is null and the registry isn't asked.
    const bool detailSlot = slot == AccountIoc_DetailWnd || slot == AccountIoc_FastDetailWnd;
    return detailSlot ? Resolve<CBaseDetailWnd>(kind, slot) : nullptr;
}

QWidget* CAccountIocMgr::ResolveWidget(int kind, int slot) const
{
    // Only kind 3 has a row for this slot.
    return slot == AccountIoc_SafeGradeWnd ? Resolve<QWidget>(kind, slot) : nullptr;
}

CUIInterface* CAccountIocMgr::ResolvePanel(int kind, int slot) const
{
    // These two slots are registered as CUIInterface, although their classes are used as widgets.
    const bool panelSlot = slot == AccountIoc_RiskInfoWnd || slot == AccountIoc_DetailInfoWnd;
    return panelSlot ? Resolve<CUIInterface>(kind, slot) : nullptr;
}
