/*
 * Checks the account registry from two sides. The first test pairs each slot with a resolver of
 * its result type and compares the outcome with a table of class names keyed by kind and slot. The
 * second calls the typed lookups directly, across the valid kinds and one beyond each end. Both
 * work on the one shared instance and read it through a const pointer.
 */
#include "CAccountIocMgr.h"
#include "CBaseAccountObserver.h"
#include "CBaseDetailWnd.h"
#include "CUIInterface.h"
#include "IocMatrix.h"

#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

// The registry's whole table, for the kinds -1 … 4 and every slot: which class each
// lookup makes, every other lookup null; each object new, unparented and the caller's.
TEST(AccountIocMgr, ResolvesExactlyItsRows)
{
    const CAccountIocMgr* mgr = CAccountIocMgr::GetInstance();
    ASSERT_EQ(mgr, CAccountIocMgr::GetInstance());
    // Stops the test when a slot is added or removed, since the six resolvers below must cover
    // each slot once.
    ASSERT_EQ(CAccountIocMgr::SlotCount, 6);
    const std::vector<IocTest::SlotResolver> resolvers = {
        IocTest::ResolvesTo<CBaseAccountObserver>(*mgr, AccountIoc_Observer),
        IocTest::ResolvesTo<CBaseDetailWnd>(*mgr, AccountIoc_DetailWnd),
        IocTest::ResolvesTo<CBaseDetailWnd>(*mgr, AccountIoc_FastDetailWnd),
        IocTest::ResolvesTo<QWidget>(*mgr, AccountIoc_SafeGradeWnd),
        IocTest::ResolvesTo<CUIInterface>(*mgr, AccountIoc_RiskInfoWnd),
        IocTest::ResolvesTo<CUIInterface>(*mgr, AccountIoc_DetailInfoWnd),
    };

    // Kinds 0 and 1 share their classes. A pair left out is a claim too: {0,
    // AccountIoc_SafeGradeWnd} has no row, so that lookup must give null.
    const IocTest::Matrix expected = {
        {{0, AccountIoc_Observer}, "CAccountObserver"},
        {{1, AccountIoc_Observer}, "CAccountObserver"},
        {{2, AccountIoc_Observer}, "CIBAccountObserver"},
        {{3, AccountIoc_Observer}, "CSTAccountObserver"},
        {{0, AccountIoc_DetailWnd}, "CAccountDetailWnd"},
        {{1, AccountIoc_DetailWnd}, "CAccountDetailWnd"},
        {{2, AccountIoc_DetailWnd}, "CIBDetailWnd"},
        {{3, AccountIoc_DetailWnd}, "CSTDetailWnd"},
        {{3, AccountIoc_SafeGradeWnd}, "CSTSafeGradeWnd"},
        {{2, AccountIoc_RiskInfoWnd}, "CIBSafeGradeInfoWnd"},
        {{3, AccountIoc_RiskInfoWnd}, "CSMSafeGradeInfoWnd"},
        {{2, AccountIoc_DetailInfoWnd}, "CIBDetailInfoWnd"},
        {{3, AccountIoc_DetailInfoWnd}, "CSMDetailInfoWnd"},
        {{0, AccountIoc_FastDetailWnd}, "CFastDetailWnd"},
        {{1, AccountIoc_FastDetailWnd}, "CFastDetailWnd"},
        {{2, AccountIoc_FastDetailWnd}, "CIBFastDetailWnd"},
        {{3, AccountIoc_FastDetailWnd}, "CSTFastDetailWnd"},
    };
    IocTest::ExpectMatrix(CAccountIocMgr::Rows(), resolvers, expected);
}

// The typed lookups answer only for the slots of their result type.
TEST(AccountIocMgr, TypedLookupsKeepToTheirSlots)
{
    const CAccountIocMgr* mgr = CAccountIocMgr::GetInstance();
    // -1 and 4 lie just outside the kinds 0 to 3 that have an observer.
    for (int kind = -1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        // The caller owns the result, so the unique_ptr deletes each observer at the end of its
        // pass.
        std::unique_ptr<CBaseAccountObserver> observer(mgr->ResolveObserver(kind));
        EXPECT_EQ(observer != nullptr, kind >= 0 && kind <= 3);
        if (observer) {
            // A parent would be a second owner beside the unique_ptr.
            EXPECT_EQ(observer->parent(), nullptr);
        }
        // Slot 0 holds observers: no other lookup makes anything from it.
        EXPECT_EQ(mgr->ResolveDetailWnd(kind, AccountIoc_Observer), nullptr);
        EXPECT_EQ(mgr->ResolveWidget(kind, AccountIoc_Observer), nullptr);
        EXPECT_EQ(mgr->ResolvePanel(kind, AccountIoc_Observer), nullptr);
    }
}
