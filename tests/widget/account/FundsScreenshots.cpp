/*
 * Saves screenshots of the currency exchange page, its confirmation popup and the exchange
 * history, and checks what each one shows. Both tests set up the back end's replies before they
 * build their page, then show it, emit a refresh signal on CTradeStep and wait until a label or a
 * row count proves that the reply has been handled. Pictures are taken only after that wait. The
 * style sheet belongs to the whole application, so the fixture clears it after each test.
 */
#include "CStyleSheet.h"
#include "CTradeStep.h"
#include "CurrencyExchangeConfirm.h"
#include "CurrencyPageSupport.h"
#include "CurrencyTransfer.h"
#include "CurrencyTransferDetails.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace CurrencyPageTest;
using KestTest::ChildShownWithin;
using KestTest::IsNotBlank;
using KestTest::ShowsText;

const QColor kEnabledButton(0x2F, 0x7B, 0xEA);

// Pictures of the funds pages under the default skin, each with what it must show.
class FundsScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        StartIB();
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        WidgetTest::TakeAnalyticsEvents();
    }

    static void Save(QWidget* widget, const char* name)
    {
        // An empty result counts as a failed save; being an EXPECT, it lets the remaining checks
        // of the test run.
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
    }
};

// The stages share one page and build on each other: the preview needs the loaded rate, the popup
// needs the entered amount, and the last stage switches the target currency.
TEST_F(FundsScreenshots, CurrencyExchangePage)
{
    Rates rates;
    rates.Set("USD", "HKD", {"7.8125"});
    // The zero rate stays unnoticed until the last stage selects 人民币, where it has to appear as an
    // invalid rate.
    rates.Set("USD", "CNH", {"0"});
    rates.Install();
    TradeBackEnd::Get().ServeJson("/ccy_exchangesIB", StandardHoldings());
    CurrencyTransfer page;
    page.resize(1133, 766);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    emit CTradeStep::GetInstance()->Signal_Currency_Exchange_Refresh();
    auto* rate = page.findChild<QLabel*>(QStringLiteral("label_rate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rate->text() == "[1美元 = 7.8125港元]"; }, 10000));
    const QRect whole(QPoint(0, 0), page.size());

    // Holdings.
    QImage picture = page.grab().toImage();
    Save(&page, "currency_exchange_holdings");
    EXPECT_TRUE(IsNotBlank(picture));
    for (const char* name : {"edit_to", "combo_to", "edit_from", "combo_from", "button_confirm", "widget_head",
                             "label_info"})
        EXPECT_TRUE(ChildShownWithin(&page, QLatin1String(name), whole)) << name;
    for (const char* text : {"货币兑换", "持有货币", "美元", "港元", "1,000.00", "5,000.50", "换汇提示："})
        EXPECT_TRUE(ShowsText(&page, QString::fromUtf8(text))) << text;

    // Preview.
    auto* amount = page.findChild<QLineEdit*>(QStringLiteral("edit_to"));
    // At 7.8125 the 8,000 港元 cost 8000 / 7.8125 = 1,024 美元. Only 1,000 are held, so the preview
    // shows a shortfall of -24.00 and the popup later carries the financing tip.
    amount->setText(QStringLiteral("8000"));
    auto* button = page.findChild<QPushButton*>(QStringLiteral("button_confirm_enable"));
    ASSERT_NE(button, nullptr);
    // Lets pending layout and paint events run, so that the picture shows the new amounts.
    QApplication::processEvents();
    picture = page.grab().toImage();
    Save(&page, "currency_exchange_preview");
    EXPECT_TRUE(ShowsText(&page, QStringLiteral("1,024.00")));
    EXPECT_TRUE(ShowsText(&page, QStringLiteral("-1,024.00 = ")));
    EXPECT_TRUE(ShowsText(&page, QStringLiteral("+8,000.00 = ")));
    EXPECT_TRUE(ShowsText(&page, QStringLiteral("-24.00")));
    const QRect buttonRect = KestTest::RectIn(button, &page);
    // Text and edges differ from the fill colour, so a third of the button's area is enough; a 120
    // by 36 button would need more than 1,440 matching pixels.
    EXPECT_GT(KestTest::CountColour(picture, buttonRect, kEnabledButton, 8), buttonRect.width() * buttonRect.height() / 3);

    // Confirmation with the financing tip.
    QTest::mouseClick(button, Qt::LeftButton);
    // The popup is a top-level window, so it is searched for among the application's windows;
    // without a match the pointer stays null and the assert below ends the test.
    CurrencyExchangeConfirm* confirm = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<CurrencyExchangeConfirm*>(widget))
            confirm = popup;
    ASSERT_TRUE(confirm && confirm->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(confirm));
    Save(confirm, "currency_exchange_confirm");
    EXPECT_TRUE(IsNotBlank(confirm->grab().toImage()));
    for (const char* text : {"货币兑换确认", "8,000.00 港元", "1,024.00 美元", "1美元 = 7.8125港元", "确认兑换", "取消"})
        EXPECT_TRUE(ShowsText(confirm, QString::fromUtf8(text))) << text;
    EXPECT_TRUE(ShowsText(confirm, QStringLiteral("仅持有1,000.00美元现金"), true));
    confirm->SltCancelBtnClicked();

    // An invalid rate.
    auto* target = page.findChild<QComboBox*>(QStringLiteral("combo_to"));
    // findText gives -1 for a missing entry, which would clear the selection instead of failing on
    // this line.
    target->setCurrentIndex(target->findText(QStringLiteral("人民币")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rate->text() == QStringLiteral("无效的汇率"); }, 10000));
    QApplication::processEvents();
    Save(&page, "currency_exchange_invalid_rate");
    EXPECT_TRUE(ShowsText(&page, QStringLiteral("无效的汇率")));
    EXPECT_FALSE(amount->isEnabled());
    EXPECT_TRUE(ShowsText(&page, QStringLiteral("请输入需要兑换的金额")));
}

TEST_F(FundsScreenshots, CurrencyExchangeHistory)
{
    QJsonArray list;
    const char* const rows[][7] = {
        {"2024-05-30 10:00:00", "美元", "港元", "1234.5", "9653.79", "7.82012", "USD"},
        {"2024-05-29 11:00:00", "美元", "人民币", "100", "710", "7.1", "USD"},
        {"2024-05-28 12:00:00", "港元", "美元", "7800", "1000", "0.1282", "HKD"},
    };
    // The columns go into the reply by position, so their order in the table above must match
    // these keys.
    for (const auto& row : rows)
        list.append(QJsonObject{{"updated_time", row[0]}, {"from_ccy_name", QString::fromUtf8(row[1])},
                                {"to_ccy_name", QString::fromUtf8(row[2])}, {"from_amount", row[3]},
                                {"to_amount", row[4]}, {"rate", row[5]}, {"from_ccy", row[6]}});
    TradeBackEnd::Get().ServeJson("/ccy_ordersIB", {{"list", list}});
    CurrencyTransferDetails page;
    page.resize(1133, 766);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    emit CTradeStep::GetInstance()->Signal_Exchange_Record_Refresh();
    auto* table = page.findChild<QTableView*>(QStringLiteral("data_table"));
    // Waiting for all three served rows keeps an empty table out of the picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 3; }, 10000));
    QApplication::processEvents();
    Save(&page, "currency_exchange_history");
    const QRect whole(QPoint(0, 0), page.size());
    EXPECT_TRUE(IsNotBlank(page.grab().toImage()));
    for (const char* name : {"combo_date", "combo_out_currency", "combo_in_currency", "button_query", "data_table"})
        EXPECT_TRUE(ChildShownWithin(&page, QLatin1String(name), whole)) << name;
    // Amounts are reformatted, 1234.5 to 1,234.50, while the rates appear with the digits they
    // were served with.
    for (const char* text : {"换汇记录", "时间", "换出金额", "1,234.50", "7.82012", "0.1282"})
        EXPECT_TRUE(ShowsText(&page, QString::fromUtf8(text))) << text;
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("empty_button"))->isVisible());
}

} // namespace
