// Pictures of the fast-trade window's today's orders (standard, global, ST and the empty IB
// list) and of the order details popup, under the default skin, filled through the real
// senders.
#include "CStyleConfig.h"
#include "EmptyPrompt.h"
#include "FastTodayEntrustWidget.h"
#include "OrderDetailsWnd.h"
#include "PictureCheck.h"
#include "RecordsTestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace RecordsTest;
using KestTest::CountColour;

class FastTodayScreenshots : public ::testing::Test
{
protected:
    void TearDown() override { CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade); }

    // The kind's list at the size of the fast-trade window's tab area, loaded.
    static std::unique_ptr<FastTodayEntrustWidget> Shown(int kind)
    {
        StartAccount(kind);
        TradeBackEnd::Get().ServeJson(PathsOf(kind).todayOrders, {{"list", OrdersOf(kind)}});
        auto list = std::make_unique<FastTodayEntrustWidget>();
        list->resize(560, 260);
        QSignalSpy rows(list.get(), &CBaseRecordView::SigDataRows);
        list->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        EXPECT_TRUE(rows.wait(30000));

        QApplication::processEvents();
        return list;
    }

    static QRect CellIn(const FastTodayEntrustWidget& list, int row, int column)
    {
        const QRect cell = list.Table()->visualRect(list.Model()->index(row, column));
        return QRect(list.Table()->viewport()->mapTo(&list, cell.topLeft()), cell.size());
    }

    DefaultSkin skin;
    const CStyleConfig* style = CStyleConfig::GetInstance();
};

TEST_F(FastTodayScreenshots, StandardAndGlobalLists)
{
    const struct
    {
        int kind;
        const char* name;
    } kinds[] = {{0, "fast_today_orders_standard"}, {1, "fast_today_orders_global"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const auto list = Shown(k.kind);
        list->Table()->selectRow(2);
        const QImage picture = SavePicture(list.get(), k.name);
        EXPECT_TRUE(KestTest::ShowsText(list.get(), QStringLiteral("委托价/成交均价")));
        EXPECT_FALSE(list->Prompt()->isVisible());
        ASSERT_EQ(list->Rows().size(), 3);
        // Two lines per cell: the side above in the table colour, the status below.
        EXPECT_GT(CountColour(picture, CellIn(*list, 0, 4), style->TableFontColor(), 40), 0);
        EXPECT_GT(CountColour(picture, CellIn(*list, 0, 4), style->LossPriceFontColor(), 40), 0);
        // The waiting order's cancel button, the filled order's disabled one, the details on each.
        const QColor normal("#5C94EC");
        EXPECT_GT(CountColour(picture, CellIn(*list, 0, 5), normal, 10), 10);
        EXPECT_EQ(CountColour(picture, CellIn(*list, 1, 5), normal, 10), 0);
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(CellIn(*list, row, 6))));
        EXPECT_TRUE(KestTest::HasColourAt(picture, CellIn(*list, 2, 3).topLeft() + QPoint(2, 2),
                                          style->TableRowSelected()));
    }
}

TEST_F(FastTodayScreenshots, StList)
{
    const auto list = Shown(3);
    const QImage picture = SavePicture(list.get(), "fast_today_orders_st");
    ASSERT_EQ(list->Rows().size(), 5);
    // The linked pair's connector on both legs and no other row; the stop-loss price in
    // brackets after the price.
    EXPECT_GT(CountColour(picture, CellIn(*list, 0, 0), style->AssociatedOrderLine()), 3);
    EXPECT_GT(CountColour(picture, CellIn(*list, 1, 0), style->AssociatedOrderLine()), 3);
    EXPECT_EQ(CountColour(picture, CellIn(*list, 2, 0), style->AssociatedOrderLine()), 0);
    EXPECT_EQ(list->Table()->rowHeight(4), 40);
}

TEST_F(FastTodayScreenshots, IbList)
{
    const auto list = Shown(2);
    SavePicture(list.get(), "fast_today_orders_ib");
    EXPECT_FALSE(list->Rows().isEmpty());
    EXPECT_FALSE(list->Prompt()->isVisible());
    EXPECT_FALSE(KestTest::ShowsText(list.get(), QStringLiteral("暂无委托")));
}

TEST_F(FastTodayScreenshots, OrderDetails)
{
    const auto list = Shown(3);
    OrderDetailsWnd details(list->Rows()[1], *list->RecordOfRow(1));
    details.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&details));
    const QImage picture = SavePicture(&details, "fast_order_details");
    EXPECT_TRUE(KestTest::ShowsText(&details, QStringLiteral("订单明细")));
    EXPECT_TRUE(KestTest::ShowsText(&details, QStringLiteral("腾讯控股(00700)")));
    EXPECT_TRUE(KestTest::ShowsText(&details, QStringLiteral("触发价：")));
    EXPECT_TRUE(KestTest::ShowsText(&details, QStringLiteral("差价合约")));
    EXPECT_TRUE(details.ValueOf(QStringLiteral("触发价："))->isVisible());
    EXPECT_TRUE(KestTest::ShowsText(&details, QStringLiteral("以上费用均按港元计算")));
    // No row squeezed below its text's height.
    for (const QLabel* label : details.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
        }
}

} // namespace
