#include "CAccountIocMgr.h"
#include "CUIInterface.h"
#include "IocMatrix.h"

#include <QWidget>

#include <gtest/gtest.h>

// Every class that joins the registry adds its rows to the expected matrix here.
TEST(AccountIocMgr, ResolvesExactlyItsRows)
{
    const CAccountIocMgr* mgr = CAccountIocMgr::GetInstance();
    ASSERT_EQ(mgr, CAccountIocMgr::GetInstance());
    ASSERT_EQ(CAccountIocMgr::SlotCount, 6);
    const std::vector<IocTest::SlotResolver> resolvers = {
        IocTest::ResolvesToNothing<CBaseAccountObserver>(*mgr, AccountIoc_Observer),
        IocTest::ResolvesToNothing<CBaseDetailWnd>(*mgr, AccountIoc_DetailWnd),
        IocTest::ResolvesToNothing<CBaseDetailWnd>(*mgr, AccountIoc_FastDetailWnd),
        IocTest::ResolvesTo<QWidget>(*mgr, AccountIoc_SafeGradeWnd),
        IocTest::ResolvesTo<CUIInterface>(*mgr, AccountIoc_RiskInfoWnd),
        IocTest::ResolvesTo<CUIInterface>(*mgr, AccountIoc_DetailInfoWnd),
    };

    const IocTest::Matrix expected = {};
    IocTest::ExpectMatrix(CAccountIocMgr::Rows(), resolvers, expected);
}
