#include "CTradeStep.h"
#include "CurrencyExchangeConfirm.h"
#include "CurrencyExchangeWarning.h"
#include "CurrencyPageSupport.h"
#include "CurrencyTransfer.h"
#include "CurrencyTransferItem.h"
#include "RefusedReplySupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace CurrencyPageTest;

template <class T>
T* Child(QWidget& root, const char* name)
{
    return root.findChild<T*>(QLatin1String(name));
}

// Parentless popups of the page.
template <class T>
T* Popup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<T*>(widget))
            return popup;
    return nullptr;
}

// The page of the IB account, loaded from the back end on the trade step's refresh.
class CurrencyTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartIB();
        rates.Set("USD", "HKD", {"7.8"});
        rates.Set("USD", "CNH", {"7.1"});
        rates.Set("HKD", "USD", {"0.128"});
        rates.Set("HKD", "CNH", {"0.91"});
        rates.Install();
        page = std::make_unique<CurrencyTransfer>();
        page->resize(830, 614);
        toEdit = Child<QLineEdit>(*page, "edit_to");
        fromEdit = Child<QLineEdit>(*page, "edit_from");
        toCombo = Child<QComboBox>(*page, "combo_to");
        fromCombo = Child<QComboBox>(*page, "combo_from");
        rateLabel = Child<QLabel>(*page, "label_rate");
        button = Child<QPushButton>(*page, "button_confirm");
        ASSERT_TRUE(toEdit && fromEdit && toCombo && fromCombo && rateLabel && button);
    }

    void TearDown() override
    {
        page.reset();
        WidgetTest::TakeAnalyticsEvents();
    }

    // Serves the holdings, refreshes and waits for the rate of the first pair.
    void Load(const QJsonObject& holdings, const QString& rateText = QStringLiteral("[1美元 = 7.8000港元]"))
    {
        const int before = TradeBackEnd::Get().At("/ccy_exchangesIB").size();
        const int ratesBefore = TradeBackEnd::Get().At("/ccy_rateIB").size();
        TradeBackEnd::Get().ServeJson("/ccy_exchangesIB", holdings);
        emit CTradeStep::GetInstance()->Signal_Currency_Exchange_Refresh();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_exchangesIB", before + 1));
        if (rateText.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Rows().empty(); }));
            return;
        }
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_rateIB", ratesBefore + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == rateText; }, 10000))
            << rateLabel->text().toStdString();
    }

    // The holdings rows shown, top to bottom.
    std::vector<CurrencyTransferItem*> Rows() const
    {
        std::vector<CurrencyTransferItem*> rows;
        auto* layout = page->findChild<QVBoxLayout*>(QStringLiteral("transfer_item_layout"));
        for (int i = 0; layout && i < layout->count(); ++i)
            if (auto* row = qobject_cast<CurrencyTransferItem*>(layout->itemAt(i)->widget()))
                if (!row->isHidden())
                    rows.push_back(row);
        return rows;
    }

    static QString Text(CurrencyTransferItem* row, const char* label)
    {
        return row->findChild<QLabel*>(QLatin1String(label))->text();
    }

    CurrencyTransferItem* RowOf(const QString& name) const
    {
        for (CurrencyTransferItem* row : Rows())
            if (Text(row, "label_item_type") == name)
                return row;
        return nullptr;
    }

    void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }

    Rates rates;
    std::unique_ptr<CurrencyTransfer> page;
    QLineEdit* toEdit = nullptr;
    QLineEdit* fromEdit = nullptr;
    QComboBox* toCombo = nullptr;
    QComboBox* fromCombo = nullptr;
    QLabel* rateLabel = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(CurrencyTransferTest, StartsEmptyAndWithoutContextMenu)
{
    EXPECT_FALSE(toEdit->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(fromEdit->text(), QStringLiteral("0.00"));
    EXPECT_EQ(fromCombo->count(), 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(toEdit->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(page->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(TradeBackEnd::Get().At("/ccy_exchangesIB").isEmpty());
}

// Rows in reply order with their amounts, only positive balances as sources, and the
// first pair's rate asked with the login token.
TEST_F(CurrencyTransferTest, ListsHoldingsAndOffersPositiveBalances)
{
    Load(StandardHoldings());
    std::vector<std::pair<QString, QString>> shown;
    for (CurrencyTransferItem* row : Rows())
        shown.emplace_back(Text(row, "label_item_type"), Text(row, "label_item_amount"));
    const std::vector<std::pair<QString, QString>> expected = {
        {"美元", "1,000.00"}, {"港元", "5,000.50"}, {"人民币", "0.00"}, {"新加坡元", "0.00"}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Items(fromCombo), QStringList({"美元", "港元"}));
    EXPECT_EQ(Items(toCombo), QStringList({"港元", "人民币"}));
    EXPECT_TRUE(toEdit->isEnabled());
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/ccy_rateIB");
    EXPECT_EQ(form.value("token"), "login-tok");
    EXPECT_EQ(form.value("from_ccy"), "USD");
    EXPECT_EQ(form.value("to_ccy"), "HKD");
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/ccy_exchangesIB").value("token"), "login-tok");
    auto* warning = Popup<CurrencyExchangeWarning>();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisible());
}

// What each typed amount previews at 7.8 HKD per USD, and the confirmation's tip.
TEST_F(CurrencyTransferTest, PreviewAndConfirmationTable)
{
    Load(StandardHoldings());
    const struct
    {
        const char* typed;
        bool previewed;
        const char* need;
        const char* sourceAfter;
        const char* targetChange;
        const char* targetAfter;
        const char* tip;
    } cases[] = {
        {"0.0001", false, "0.00", "0.00", "", "0.00", nullptr},
        {"0.00011", true, "0.00", "1,000.00", "+0.00 = ", "5,000.50", ""},
        {"1,000", false, "0.00", "0.00", "", "0.00", nullptr},
        {"abc", false, "0.00", "0.00", "", "0.00", nullptr},
        {"78", true, "10.00", "990.00", "+78.00 = ", "5,078.50", ""},
        {"7800", true, "1,000.00", "0.00", "+7,800.00 = ", "12,800.50", ""},
        {"7800.78", true, "1,000.10", "-0.10", "+7,800.78 = ", "12,801.28",
         "提示：当前您 仅持有1,000.00美元现金，超出部分可能会产生融资利息。"},
    };
    auto* confirm = Popup<CurrencyExchangeConfirm>();
    ASSERT_NE(confirm, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        toEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(fromEdit->text(), QString::fromUtf8(c.need));
        EXPECT_EQ(button->isEnabled(), c.previewed);
        EXPECT_EQ(button->objectName(), c.previewed ? "button_confirm_enable" : "button_confirm");
        CurrencyTransferItem* source = RowOf("美元");
        CurrencyTransferItem* target = RowOf("港元");
        ASSERT_TRUE(source && target);
        EXPECT_EQ(Text(source, "label_item_change"),
                  c.previewed ? QStringLiteral("-%1 = ").arg(QString::fromUtf8(c.need)) : QString());
        EXPECT_EQ(Text(source, "label_item_after"), QString::fromUtf8(c.sourceAfter));
        EXPECT_EQ(Text(target, "label_item_change"), QString::fromUtf8(c.targetChange));
        EXPECT_EQ(Text(target, "label_item_after"), QString::fromUtf8(c.targetAfter));
        if (!c.tip)
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(confirm->isVisible());
        EXPECT_EQ(Child<QLabel>(*confirm, "label_in_amount")->text(),
                  QLocale(QLocale::English).toString(QString::fromUtf8(c.typed).toDouble(), 'f', 2) + " 港元");
        EXPECT_EQ(Child<QLabel>(*confirm, "label_out_amount")->text(), QString::fromUtf8(c.need) + " 美元");
        EXPECT_EQ(Child<QLabel>(*confirm, "label_rate_amount")->text(), QStringLiteral("1美元 = 7.8000港元"));
        EXPECT_EQ(Child<QLabel>(*confirm, "label_warning")->text(), QString::fromUtf8(c.tip));
        confirm->SltCancelBtnClicked();
    }
}

// A source change keeps the target when the new source allows it, else takes its first.
TEST_F(CurrencyTransferTest, SourceChangeKeepsAllowedTarget)
{
    Load(StandardHoldings());
    Choose(toCombo, "人民币");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1美元 = 7.1000人民币]"; }, 10000));
    Choose(fromCombo, "港元");
    EXPECT_EQ(Items(toCombo), QStringList({"美元", "人民币"}));
    EXPECT_EQ(toCombo->currentText(), "人民币");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1港元 = 0.9100人民币]"; }, 10000));
    Choose(toCombo, "美元");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1港元 = 0.1280美元]"; }, 10000));
    Choose(fromCombo, "美元");
    EXPECT_EQ(toCombo->currentText(), "港元");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1美元 = 7.8000港元]"; }, 10000));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/ccy_rateIB");
    EXPECT_EQ(form.value("from_ccy"), "USD");
    EXPECT_EQ(form.value("to_ccy"), "HKD");
}

// Balances of at most 0.00001 are listed but cannot pay: the warning shows.
TEST_F(CurrencyTransferTest, NoPositiveBalanceShowsWarning)
{
    Load(Holdings({{"USD", "0.00001", "美元"}, {"HKD", "0", "港元"}}, {{"USD", {{"HKD", "港元"}}}}), QString());
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(fromCombo->count(), 0);
    EXPECT_FALSE(toEdit->isEnabled());
    auto* warning = Popup<CurrencyExchangeWarning>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(Child<QLabel>(*warning, "label_warning")->text(), QStringLiteral("当前账户没有金额大于0的币种可供换汇"));
    EXPECT_TRUE(TradeBackEnd::Get().At("/ccy_rateIB").isEmpty());
    warning->hide();
}

// A rate that is zero, no number, missing or lost in transport is invalid: no preview,
// no 1:1 amounts, nothing to confirm. A good rate for the next pair enables the amount
// again.
TEST_F(CurrencyTransferTest, RateFaultsAreInvalidRates)
{
    const struct
    {
        const char* what;
        Rates::Answer answer;
    } cases[] = {
        {"zero", {"0"}},
        {"no number", {"seven"}},
        {"empty", {""}},
        {"transport error", {"", 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rates.Set("USD", "HKD", {"7.8"});
        Load(StandardHoldings());
        toEdit->setText("100");
        ASSERT_TRUE(button->isEnabled());
        rates.Set("USD", "CNH", c.answer);
        Choose(toCombo, "人民币");
        ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == QStringLiteral("无效的汇率"); }, 20000))
            << rateLabel->text().toStdString();
        EXPECT_TRUE(toEdit->text().isEmpty());
        EXPECT_FALSE(toEdit->isEnabled());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(fromEdit->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Text(RowOf("美元"), "label_item_change"), QString());
        Choose(toCombo, "港元");
        ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1美元 = 7.8000港元]"; }, 10000));
        EXPECT_TRUE(toEdit->isEnabled());
    }
}

// A slow rate for the pair selected before arrives after the change and is dropped.
TEST_F(CurrencyTransferTest, StaleRateOfPreviousPairIsDropped)
{
    rates.Set("USD", "HKD", {"1", 1500});
    TradeBackEnd::Get().ServeJson("/ccy_exchangesIB", StandardHoldings());
    emit CTradeStep::GetInstance()->Signal_Currency_Exchange_Refresh();
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_rateIB", 1));
    Choose(fromCombo, "港元");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1港元 = 0.1280美元]"; }, 10000));
    toEdit->setText("100");
    // Long enough for the slow reply (1.5 s) to have been handled and dropped.
    QTest::qWait(2500);
    EXPECT_EQ(rateLabel->text(), "[1港元 = 0.1280美元]");
    EXPECT_EQ(fromEdit->text(), "781.25");
    EXPECT_TRUE(button->isEnabled());
}

// Until the selected pair's rate arrives nothing is previewed with the old one.
TEST_F(CurrencyTransferTest, NoPreviewWhileRateOfNewPairIsPending)
{
    rates.Set("USD", "CNH", {"7.1", 1500});
    Load(StandardHoldings());
    toEdit->setText("100");
    ASSERT_TRUE(button->isEnabled());
    Choose(toCombo, "人民币");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(fromEdit->text(), "0.00");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1美元 = 7.1000人民币]"; }, 10000));
    EXPECT_EQ(fromEdit->text(), "14.08");
    EXPECT_TRUE(button->isEnabled());
}

// A reload whose holdings offer nothing to pay with leaves no rate of the old pair behind.
TEST_F(CurrencyTransferTest, ReloadDropsTheRateOfTheOldPair)
{
    Load(StandardHoldings());
    const int before = TradeBackEnd::Get().At("/ccy_exchangesIB").size();
    TradeBackEnd::Get().ServeJson("/ccy_exchangesIB", Holdings({{"USD", "0", "美元"}}, {{"USD", {{"HKD", "港元"}}}}));
    emit CTradeStep::GetInstance()->Signal_Currency_Exchange_Refresh();
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_exchangesIB", before + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fromCombo->count() == 0; }, 10000));
    EXPECT_EQ(rateLabel->text(), QString());
    EXPECT_FALSE(button->isEnabled());
    if (auto* warning = Popup<CurrencyExchangeWarning>())
        warning->hide();
}

// Only an accepted holdings reply replaces the holdings: a refused one (a negative status
// too) lists nothing, and read as holdings would empty the page and claim that no currency
// has a balance. It, and a lost one, keep the rows, the pair and its rate, and a toast over
// the page says why.
TEST_F(CurrencyTransferTest, AFailedOrRefusedHoldingsReplyKeepsThePageAndSaysWhy)
{
    const auto shownRows = [this] {
        QStringList rows;
        for (CurrencyTransferItem* row : Rows())
            rows << Text(row, "label_item_type") + ":" + Text(row, "label_item_amount");
        return rows;
    };
    Load(StandardHoldings());
    const QStringList rows = shownRows();
    ASSERT_EQ(rows.size(), 4);
    for (const RefusedReplyTest::Case& c : RefusedReplyTest::Cases()) {
        SCOPED_TRACE(c.label);
        WidgetTest::CloseToasts("currency_holdings_failure");
        const int asked = TradeBackEnd::Get().At("/ccy_exchangesIB").size();
        RefusedReplyTest::Serve("/ccy_exchangesIB", c, Holdings({}, {}));
        emit CTradeStep::GetInstance()->Signal_Currency_Exchange_Refresh();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_exchangesIB", asked + 1));
        RefusedReplyTest::ExpectToldWhy("currency_holdings_failure", QStringLiteral("持有货币"), c);
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(Items(fromCombo), QStringList({"美元", "港元"}));
        EXPECT_EQ(rateLabel->text(), QStringLiteral("[1美元 = 7.8000港元]"));
        EXPECT_TRUE(toEdit->isEnabled());
        auto* warning = Popup<CurrencyExchangeWarning>();
        EXPECT_TRUE(warning == nullptr || !warning->isVisible());
    }
    WidgetTest::CloseToasts("currency_holdings_failure");
}

// Server texts in the page's labels are text, not markup.
TEST_F(CurrencyTransferTest, ServerTextsAreShownAsWritten)
{
    const QString markup = QStringLiteral("<b>美元</b>");
    const QByteArray name = markup.toUtf8();
    Load(Holdings({{"USD", "1000", name.constData()}, {"HKD", "5", "港元"}}, {{"USD", {{"HKD", "港元"}}}}),
         QStringLiteral("[1<b>美元</b> = 7.8000港元]"));
    EXPECT_EQ(rateLabel->textFormat(), Qt::PlainText);
    TradeBackEnd::Get().ServeJson("/swapIB", {}, 1, QStringLiteral("<img src=\"file:///etc/passwd\">"));
    toEdit->setText("10");
    QTest::mouseClick(button, Qt::LeftButton);
    Popup<CurrencyExchangeConfirm>()->SltSureBtnClicked();
    auto* tips = Child<QLabel>(*page, "label_tips");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips->isHidden(); }, 10000));
    EXPECT_EQ(tips->text(), QStringLiteral("<img src=\"file:///etc/passwd\">"));
    EXPECT_EQ(tips->textFormat(), Qt::PlainText);
}

class CurrencySwapTest : public CurrencyTransferTest
{
protected:
    // Types the amount, opens the confirmation and confirms it.
    void Exchange(const QString& amount)
    {
        toEdit->setText(amount);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        auto* confirm = Popup<CurrencyExchangeConfirm>();
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(confirm->isVisible());
        confirm->SltSureBtnClicked();
        EXPECT_FALSE(confirm->isVisible());
    }

    QLabel* Tips() { return Child<QLabel>(*page, "label_tips"); }
};

// The exchange carries the pair's codes, the amount as typed and both tokens; status 0
// shows the answer and reloads the holdings into the same row widgets.
TEST_F(CurrencySwapTest, SuccessfulExchangeReloadsHoldings)
{
    Load(StandardHoldings());
    const std::vector<CurrencyTransferItem*> before = Rows();
    const QList<CurrencyTransferItem*> allBefore = page->findChildren<CurrencyTransferItem*>();
    TradeBackEnd::Get().ServeJson("/swapIB", {{"order_no", "X1"}}, 0, QStringLiteral("兑换成功"));
    TradeBackEnd::Get().ServeJson("/ccy_exchangesIB", StandardHoldings());

    Exchange("100.5");
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/swapIB"));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/swapIB");
    EXPECT_EQ(form.value("token"), "login-tok");
    EXPECT_EQ(form.value("tradeToken"), "trade-tok");
    EXPECT_EQ(form.value("from_ccy"), "USD");
    EXPECT_EQ(form.value("to_ccy"), "HKD");
    EXPECT_EQ(form.value("qty"), "100.500");
    const auto events = WidgetTest::TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("event").toString(), "currency_exchange");
    EXPECT_EQ(events[0].value("properties").toObject().value("click_text").toString(), "港元、美元");

    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/ccy_exchangesIB", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tips()->isHidden(); }, 10000));
    EXPECT_EQ(Tips()->text(), "兑换成功");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rateLabel->text() == "[1美元 = 7.8000港元]"; }, 10000));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(page->findChildren<CurrencyTransferItem*>(), allBefore);
    // The answer goes after three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tips()->isHidden(); }, 5000));
}

TEST_F(CurrencySwapTest, RefusedExchangeOnlyShowsMessage)
{
    Load(StandardHoldings());
    TradeBackEnd::Get().ServeJson("/swapIB", {}, 1, QStringLiteral("可用资金不足"));
    Exchange("100");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tips()->isHidden(); }, 10000));
    EXPECT_EQ(Tips()->text(), "可用资金不足");
    QTest::qWait(300); // the balances are not asked for again
    EXPECT_EQ(TradeBackEnd::Get().At("/ccy_exchangesIB").size(), 1);
}

// Four decimals cannot go out as typed: nothing is sent and the refusal shows.
TEST_F(CurrencySwapTest, FourDecimalsAreRefusedNotRounded)
{
    Load(StandardHoldings());
    Exchange("100.1234");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tips()->isHidden(); }, 10000));
    EXPECT_FALSE(Tips()->text().isEmpty());
    QTest::qWait(300); // nothing is sent

    EXPECT_TRUE(TradeBackEnd::Get().At("/swapIB").isEmpty());
}

// A transport failure of the exchange is shown, not only logged.
TEST_F(CurrencySwapTest, LostExchangeShowsFailure)
{
    Load(StandardHoldings());
    TradeBackEnd::Get().Serve("/swapIB", KestTest::HttpReply::dropped());
    Exchange("10");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tips()->isHidden(); }, 20000));
    EXPECT_TRUE(Tips()->text().startsWith(QStringLiteral("货币兑换失败"))) << Tips()->text().toStdString();
    EXPECT_EQ(TradeBackEnd::Get().At("/ccy_exchangesIB").size(), 1);
}

// The confirmation is modal and sends the exchange it shows, whatever the fields hold by the
// time it is confirmed; an amount with a third decimal shows it, since it goes out with it.
TEST_F(CurrencySwapTest, ConfirmationSendsWhatItShows)
{
    const struct
    {
        const char* typed;
        const char* preview; // change of the target row
        const char* shown;
        const char* sent;
    } cases[] = {
        {"1000.005", "+1,000.005 = ", "1,000.005 港元", "1000.005"},
        {"100.5", "+100.50 = ", "100.50 港元", "100.500"},
        {"7800.78", "+7,800.78 = ", "7,800.78 港元", "7800.780"},
    };
    Load(StandardHoldings());
    auto* confirm = Popup<CurrencyExchangeConfirm>();
    ASSERT_NE(confirm, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TradeBackEnd::Get().ServeJson("/swapIB", {}, 1, QStringLiteral("可用资金不足"));
        const int sent = TradeBackEnd::Get().At("/swapIB").size();
        toEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(Text(RowOf("港元"), "label_item_change"), QString::fromUtf8(c.preview));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(confirm->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), confirm);
        EXPECT_EQ(Child<QLabel>(*confirm, "label_in_amount")->text(), QString::fromUtf8(c.shown));
        // Changed behind the popup's back: the shown exchange still goes out.
        toEdit->setText("2000");
        confirm->SltSureBtnClicked();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/swapIB", sent + 1));
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/swapIB");
        EXPECT_EQ(form.value("qty"), QString::fromUtf8(c.sent));
        EXPECT_EQ(form.value("from_ccy"), "USD");
        EXPECT_EQ(form.value("to_ccy"), "HKD");
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
    }
}

// "兑换" stays disabled from the confirmation until the answer, whatever is typed meanwhile,
// and a confirmation goes out once.
TEST_F(CurrencySwapTest, ExchangeButtonWaitsForTheAnswer)
{
    Load(StandardHoldings());
    KestTest::HttpReply refusal = KestTest::HttpReply::json(R"({"status":1,"info":"可用资金不足","data":{}})");
    refusal.delayMs = 800;
    TradeBackEnd::Get().Serve("/swapIB", refusal);
    toEdit->setText("100");
    QTest::mouseClick(button, Qt::LeftButton);
    auto* confirm = Popup<CurrencyExchangeConfirm>();
    confirm->SltSureBtnClicked();
    confirm->SltSureBtnClicked();
    EXPECT_FALSE(button->isEnabled());
    toEdit->setText("200");
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(confirm->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tips()->isHidden(); }, 10000));
    EXPECT_EQ(Tips()->text(), "可用资金不足");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(TradeBackEnd::Get().At("/swapIB").size(), 1);
}

// Each answer is shown its full three seconds: an earlier one's hiding does not cut a later
// one short.
TEST_F(CurrencySwapTest, LaterResultIsShownItsFullTime)
{
    Load(StandardHoldings());
    TradeBackEnd::Get().ServeJson("/swapIB", {}, 1, QStringLiteral("第一次"));
    Exchange("10");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Tips()->isHidden(); }, 10000));
    QElapsedTimer shown;
    shown.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
    QTest::qWait(qMax(0, 1000 - int(shown.elapsed())));
    TradeBackEnd::Get().ServeJson("/swapIB", {}, 1, QStringLiteral("第二次"));
    Exchange("20");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tips()->text() == QStringLiteral("第二次"); }, 10000));
    // Past the first answer's three seconds, the second still shows.
    QTest::qWait(qMax(0, 3400 - int(shown.elapsed())));
    EXPECT_FALSE(Tips()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tips()->isHidden(); }, 5000));
}

} // namespace
