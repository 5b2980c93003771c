/*
 * Checks a slot registry through a small three-slot manager whose factories build Qt objects by
 * slot and kind. One table of rows fills the registry and is also handed to the matrix check. The
 * other tests register further factories by hand and resolve them, covering slot bounds, repeated
 * keys and a mismatched base type.
 */
#include "CBaseIocMgr.h"
#include "IocMatrix.h"
#include "LogRecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

enum ETestSlot : int { TestSlot_Widget = 0, TestSlot_Object = 1, TestSlot_Empty = 2 };

// Counts constructions, so that a test can tell a factory that never ran from one whose result was
// dropped.
int g_labelsMade = 0;

class CountedLabel : public QLabel
{
public:
    explicit CountedLabel(QWidget* parent) : QLabel(parent) { ++g_labelsMade; }
};

// A registry of three slots: widgets for kinds 0 and 3, an object for kind 1, nothing in
// the last slot.
class TestIocMgr final : public CBaseIocMgr<ETestSlot, 3>
{
public:
    // The virtual call is made here, where it reaches this class's override; from the base
    // constructor it would not.
    TestIocMgr() { RegisterAll(); }

    static const std::vector<IocRow>& Rows()
    {
        static const std::vector<IocRow> rows = {
            MakeIocRow<QWidget, CountedLabel>(0, TestSlot_Widget),
            MakeIocRow<QWidget, QPushButton>(3, TestSlot_Widget),
            MakeIocRow<QObject, QTimer>(1, TestSlot_Object),
        };
        return rows;
    }

private:
    void RegisterAll() override { RegisterRows(Rows()); }
};

} // namespace

TEST(BaseIocMgr, ResolvesEveryKindAndSlotFromItsRows)
{
    const TestIocMgr mgr;
    // The empty slot is queried too but has no expected entry, so nothing may resolve from it.
    IocTest::ExpectMatrix(TestIocMgr::Rows(),
                          {IocTest::ResolvesTo<QWidget>(mgr, TestSlot_Widget),
                           IocTest::ResolvesTo<QObject>(mgr, TestSlot_Object),
                           IocTest::ResolvesTo<QObject>(mgr, TestSlot_Empty)},
                          {
                              {{0, TestSlot_Widget}, "(anonymous namespace)::CountedLabel"},
                              {{3, TestSlot_Widget}, "QPushButton"},
                              {{1, TestSlot_Object}, "QTimer"},
                          });
}

TEST(BaseIocMgr, SlotsOutsideTheRegistryHoldNothing)
{
    TestIocMgr mgr;
    // Valid slots are 0 to 2, so 3 is just past the end and -1 just before the start.
    mgr.Register<QWidget>(3, "0", [] { return new QLabel; });
    mgr.Register<QWidget>(-1, "0", [] { return new QLabel; });
    EXPECT_EQ(mgr.Resolve<QWidget>(0, 3), nullptr);
    EXPECT_EQ(mgr.Resolve<QWidget>(0, -1), nullptr);
}

TEST(BaseIocMgr, TheFirstRegistrationOfAKeyStays)
{
    TestIocMgr mgr;
    // The constructor has already filled key "0" of this slot from the rows, so this factory is
    // ignored and kind 0 still gives a CountedLabel.
    mgr.Register<QWidget>(TestSlot_Widget, "0", [] { return new QPushButton; });
    std::unique_ptr<QWidget> made(mgr.Resolve<QWidget>(0, TestSlot_Widget));
    EXPECT_EQ(IocTest::ClassName(typeid(*made)), "(anonymous namespace)::CountedLabel");

    // A free key of the same slot takes the new factory.
    mgr.Register<QWidget>(TestSlot_Widget, "2", [] { return new QPushButton; });
    // Kind 2 is looked up as key "2", which the rows leave free between 0 and 3. The caller owns
    // what Resolve makes, hence the unique_ptr.
    made.reset(mgr.Resolve<QWidget>(2, TestSlot_Widget));
    EXPECT_EQ(IocTest::ClassName(typeid(*made)), "QPushButton");
}

TEST(BaseIocMgr, AFactoryOfAnotherTypeIsABadCastThatMakesNothing)
{
    const TestIocMgr mgr;
    const int madeBefore = g_labelsMade;
    // Created before the refused call, so that its warning is recorded.
    KestTest::LogRecorder log;

    // The slot's factories make QWidget; asking for a QObject, even a base of it, is refused.
    EXPECT_EQ(mgr.Resolve<QObject>(0, TestSlot_Widget), nullptr);
    EXPECT_EQ(g_labelsMade, madeBefore);
    EXPECT_TRUE(log.Messages(QtWarningMsg).filter("bad cast").size() == 1) << log.Messages().join('\n').toStdString();

    // The right type still resolves after the refusal, and the count rises by exactly one, which
    // shows that the counter does notice a factory run.
    std::unique_ptr<QWidget> made(mgr.Resolve<QWidget>(0, TestSlot_Widget));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(g_labelsMade, madeBefore + 1);
}
