// Constructs, releases and destruction while answers are on their way, and a data center
// that goes first. Run under the asan preset, these show no use after free and no leak.

#include "MultiChartFixture.h"

#include <QPointer>
#include <QTest>

namespace MultiChartTesting {
namespace {

TEST_F(MultiChartTest, ConstructReleaseAndDestructionWhileAnswersAreOnTheirWay)
{
    historyDelayMs = 150;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods,
                                         VornQtMultiMinKLineComponentDisplayStyle_Nine);
        component->ConstructMultiInstruments({"HKSE", "HKSE", "HKSE"}, {"00700", "09988", "03690"},
                                             VornQtMultiMinKLineComponentDisplayStyle_Six);
        component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType_KLine, Quote::Week);
        QTest::qWait(round * 40); // some answers in, others not
        component->Release(false);
        component->ConstructMultiPeriods("HKSE", "09988", kHongKongPeriods,
                                         VornQtMultiMinKLineComponentDisplayStyle_Four);
        if (round == 2)
            break;
        QTest::qWait(20); // a few answers of this round come in
    }

    component.reset();
    // The history pages asked for come back to no one.
    const int asked = http.requestCount();
    EXPECT_GT(asked, 0);
    QTest::qWait(400); // past the answers' delay
    barrier();
    EXPECT_TRUE(liveSubscriptions().isEmpty()) << liveSubscriptions().values().join(", ").toStdString();
}

TEST_F(MultiChartTest, ADataCenterThatGoesFirstLeavesChartsThatNoLongerFeed)
{
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_TRUE(waitForCharts());
    center.reset();
    component->ChangeMultiPeriodsSelectedItem(VornQtMultiMinKLineComponentItemType_KLine, Quote::Min5);
    component->ConstructMultiInstruments({"HKSE"}, {"09988"}, VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_EQ(component->GetCells().size(), 4);
    // The chart is there, with nothing to draw.
    EXPECT_FALSE(component->GetCells()[0]->IsEmpty());
    EXPECT_EQ(component->GetCells()[0]->GetChart()->GetDataSource(), nullptr);
    component->Release(false);
    QPointer<VornQtMultiMinKLineComponent> alive(component.get());
    component.reset();
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace MultiChartTesting
