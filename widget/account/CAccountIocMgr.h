#pragma once

#include "CBaseIocMgr.h"
#include "CNonCopyable.h"
#include "kestwidget_export.h"

#include <vector>

class CBaseAccountObserver;
class CBaseDetailWnd;
class CUIInterface;
class QWidget;

// The slots of the account registry and the result type of each.
enum EAccountIoc : int {
    AccountIoc_Observer = 0,       // CBaseAccountObserver: the account observer
    AccountIoc_DetailWnd = 1,      // CBaseDetailWnd: the trade page's account detail window
    AccountIoc_FastDetailWnd = 2,  // CBaseDetailWnd: the fast-trade account detail window
    AccountIoc_SafeGradeWnd = 3,   // QWidget: the Saxo risk strip of the trade page
    AccountIoc_RiskInfoWnd = 4,    // CUIInterface: the account-information page's risk panel
    AccountIoc_DetailInfoWnd = 5,  // CUIInterface: the account-information page's figures panel
};

// The account registry: per account kind the observer and the account panels. Panels of
// slots 4 and 5 come as their CUIInterface part; the caller casts them back to QWidget.
class KESTWIDGET_EXPORT CAccountIocMgr final : public CBaseIocMgr<EAccountIoc, 6>, public CNonCopyable
{
public:
    // Created and filled on the first call; never destroyed.
    static CAccountIocMgr* GetInstance();

    // The registrations, one row per slot and account kind.
    static const std::vector<IocRow>& Rows();

    // New objects for the account kind, owned by the caller; null for a slot of another
    // result type or when nothing is registered.
    CBaseAccountObserver* ResolveObserver(int kind) const;        // slot 0
    CBaseDetailWnd* ResolveDetailWnd(int kind, int slot) const;   // slots 1 and 2
    QWidget* ResolveWidget(int kind, int slot) const;             // slot 3
    CUIInterface* ResolvePanel(int kind, int slot) const;         // slots 4 and 5

private:
    CAccountIocMgr();

    void RegisterAll() override;
    void RegisterFactories();
};
