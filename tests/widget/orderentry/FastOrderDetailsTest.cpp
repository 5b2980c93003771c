/*
 * Checks the order details window, which is built from two sources: the list row's texts, giving
 * title and status, and the EntrustInfos record, giving the remaining values. Most tests take the
 * common row and record, change the fields they are about and read the labels back by caption. The
 * colour test also switches the global colour mode and restores it through a scope object. The fee
 * currency test needs the trade settings to have arrived before it opens a window, since they
 * supply the name for a currency code.
 */
#include "CBaseDataManage.h"
#include "CBottomWnd.h"
#include "CGlobalVar.h"
#include "FastTodayEntrustWidget.h"
#include "KestConfig.h"
#include "OrderDetailsWnd.h"
#include "RecordsTestSupport.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace RecordsTest;

// Two entries matter to the window: the second, "name,code", makes the title 腾讯控股(00700), and the
// fifth, "side,status", gives the status 已成交.
const QStringList kRow = {"HKEX,2,Stock", "腾讯控股,00700", "350.2,,350.2", "1000,1000", "卖出,已成交", "0", "", ""};

// A sell order filled in full. It returns a new copy each time, so a test can change fields
// without touching another's record.
EntrustInfos Record()
{
    EntrustInfos info;
    info.orderNo = "D1";
    info.sideText = "卖出";
    info.symbol = "00700";
    info.price = "350.200";
    info.lossPrice = "349.000";
    info.quantity = "1000";
    info.orderTypeText = "限价单";
    info.validity = "当日有效";
    info.createTime = "2024-03-05 10:01:02";
    info.updateTime = "2024-03-05 10:02:03";
    info.filledPrice = "350.200";
    info.filledQuantity = "1000";
    info.currencyName = "港元";
    return info;
}

// Joins the texts of the labels in the bottom bar, so a search for the note does not depend on how
// the sentence is divided among them.
QString BottomNote(const OrderDetailsWnd& details)
{
    QStringList texts;
    for (const QLabel* label : details.findChild<CBottomWnd*>()->findChildren<QLabel*>())
        texts << label->text();
    return texts.join(QString());
}

// Remembers the colour mode when made and sets it again when destroyed, also when a failed
// assertion leaves the test early. The mode is global, so without this a change would carry over
// into later tests.
class ColorModeScope
{
public:
    ColorModeScope() : m_saved(KestConfig::getInstance()->getColorMode()) {}
    ~ColorModeScope() { Set(m_saved); }
    // A copy would restore the mode a second time, at a moment of its own.
    ColorModeScope(const ColorModeScope&) = delete;
    ColorModeScope& operator=(const ColorModeScope&) = delete;
    static void Set(const QString& mode)
    {
        KestConfig::getInstance()->setColorMode(mode);
        // Open windows recolour on this signal, so it has to follow the new mode, not precede it.
        emit CGlobalVar::GetInstance()->changeColorMode();
    }

private:
    const QString m_saved;
};

TEST(FastOrderDetails, ShowsTheRowAndRecordAsReceived)
{
    OrderDetailsWnd details(kRow, Record());
    EXPECT_EQ(details.width(), 340);
    EXPECT_GE(details.height(), 440);
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("腾讯控股(00700)"));
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("已成交"));
    EXPECT_EQ(details.ValueOf(QStringLiteral("订单创建："))->text(), QStringLiteral("2024-03-05 10:01:02"));
    EXPECT_EQ(details.ValueOf(QStringLiteral("最近变更："))->text(), QStringLiteral("2024-03-05 10:02:03"));
    EXPECT_EQ(details.ValueOf(QStringLiteral("订单类型："))->text(), QStringLiteral("限价单"));
    // The quantity stands plain and only the price is wrapped in a colour span, so the expected
    // text includes the markup.
    EXPECT_EQ(details.ValueOf(QStringLiteral("委托数量/价格："))->text(),
              QStringLiteral("1000/<span style='color:#F9BF5A;'>350.200</span>"));
    EXPECT_EQ(details.ValueOf(QStringLiteral("成交数量/均价："))->text(),
              QStringLiteral("1000/<span style='color:#F9BF5A;'>350.200</span>"));
    EXPECT_EQ(details.ValueOf(QStringLiteral("有效期限："))->text(), QStringLiteral("当日有效"));
    EXPECT_TRUE(BottomNote(details).contains(QStringLiteral("以上费用均按港元计算")));
}

TEST(FastOrderDetails, ProductAndTriggerRowsFollowTheRecord)
{
    const struct
    {
        const char* assetType;
        const char* orderType;
        const char* product;
        // The trigger price row belongs to the stop order types, those with 止损 in their name; the
        // asset type decides the product name alone, and an empty one counts as 股票.
        bool trigger;
    } cases[] = {
        {"", "限价单", "股票", false},
        {"Stock", "限价盘", "股票", false},
        {"CfdOnStock", "止损限价盘", "差价合约", true},
        {"ContractFutures", "止损单", "期货", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assetType);
        EntrustInfos info = Record();
        info.assetType = c.assetType;
        info.orderTypeText = c.orderType;
        OrderDetailsWnd details(kRow, info);
        // A child of a window not yet shown reports itself invisible, so without this the trigger
        // check would fail for the stop orders.
        details.show();
        EXPECT_EQ(details.ValueOf(QStringLiteral("产品类型："))->text(), QString::fromUtf8(c.product));
        QLabel* trigger = details.ValueOf(QStringLiteral("触发价："));
        EXPECT_EQ(trigger->isVisible(), c.trigger);
        if (c.trigger) {
            EXPECT_EQ(trigger->text(), QStringLiteral("349.000"));
        }
    }
}

// Rising red shows a sell in green and a buy in red; a change of mode recolours at once.
TEST(FastOrderDetails, SideFollowsTheColourMode)
{
    // Declared before the windows, so they are gone by the time the saved mode is set again.
    ColorModeScope scope;
    ColorModeScope::Set(QStringLiteral("red_up"));
    EntrustInfos buy = Record();
    buy.sideText = "买入";
    OrderDetailsWnd sell(kRow, Record());
    OrderDetailsWnd bought(kRow, buy);
    // The two labels are fetched once and read again after the switch, which proves that the open
    // windows recolour without being rebuilt.
    QLabel* sellSide = sell.ValueOf(QStringLiteral("订单方向："));
    QLabel* buySide = bought.ValueOf(QStringLiteral("订单方向："));
    EXPECT_EQ(sellSide->text(), QStringLiteral("<span style='color:#00FF00;'>卖出</span>"));
    EXPECT_EQ(buySide->text(), QStringLiteral("<span style='color:#FC4430;'>买入</span>"));
    ColorModeScope::Set(QStringLiteral("green_up"));
    EXPECT_EQ(sellSide->text(), QStringLiteral("<span style='color:#FC4430;'>卖出</span>"));
    EXPECT_EQ(buySide->text(), QStringLiteral("<span style='color:#00FF00;'>买入</span>"));
}

// Server texts never turn into markup; a short row leaves title and status empty.
TEST(FastOrderDetails, MarkupInTextsAndShortRowsAreHarmless)
{
    EntrustInfos info = Record();
    info.sideText = "<b>卖出</b>";
    info.price = "<i>1</i>";
    // The row has two entries and the second lacks a code, so neither title nor status can be
    // formed; the values from the record are shown all the same.
    OrderDetailsWnd details({"HKEX", "腾讯控股"}, info);
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("title"))->text(), QString());
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("status"))->text(), QString());
    // The tag must appear escaped, as the label's own colour span makes the whole text rich text.
    EXPECT_TRUE(details.ValueOf(QStringLiteral("订单方向："))->text().contains(QStringLiteral("&lt;b&gt;卖出")));
    EXPECT_TRUE(details.ValueOf(QStringLiteral("委托数量/价格："))->text().contains(QStringLiteral("&lt;i&gt;1")));
}

// Without a currency name the fee currency is the trade settings' name of the code; with
// neither, no fee note.
TEST(FastOrderDetails, FeeCurrencyFallsBackToTheTradeSettings)
{
    StartAccount(3);
    const QJsonArray currencies = {QJsonObject{{"code", "USD"}, {"value", "美元"}},
                                   QJsonObject{{"code", "HKD"}, {"value", "港元"}}};
    TradeBackEnd::Get().ServeJson("/get_trade_setting", {{"currency_list", currencies}});
    // Connected before the widget that asks is made, so the answer cannot slip past the wait.
    QSignalSpy settings(CBaseDataManage::GetInstance(), &CBaseDataManage::sigTradeSettingRsp);
    FastTodayEntrustWidget list; // asks for the trade settings once
    ASSERT_TRUE(settings.wait(30000));

    const struct
    {
        const char* name;
        const char* code;
        // The record's own name wins even over a code that disagrees, as in 港元 with USD. An empty
        // name is looked up by code; EUR is not among the two served currencies and gives an empty
        // text.
        const char* shown;
    } cases[] = {{"港元", "USD", "港元"}, {"", "USD", "美元"}, {"", "EUR", ""}, {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EntrustInfos info = Record();
        info.currencyName = c.name;
        info.currency = c.code;
        OrderDetailsWnd details(kRow, info);
        const QString shown = QString::fromUtf8(c.shown);
        // The window is never shown, so the bar is judged by isHidden, which reports an explicit
        // hide and not the state of its parent.
        EXPECT_EQ(details.FeeCurrency(), shown);
        // An unknown currency hides the note rather than read "以上费用均按计算".
        EXPECT_EQ(details.findChild<CBottomWnd*>()->isHidden(), shown.isEmpty());
        if (!shown.isEmpty()) {
            EXPECT_TRUE(BottomNote(details).contains(QStringLiteral("以上费用均按%1计算").arg(shown)));
        }
    }
}

} // namespace
