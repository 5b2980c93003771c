/*
 * Drives the subscription form, the new-share offer page and the confirm dialog against the
 * loopback trading back end. A test logs in, serves canned JSON for the paths it needs, has the
 * page send its own request, and then checks the widgets' texts, states and the form data that
 * reached the back end. The forms take their offer and buying power from the trade registry, so
 * login, portfolio and offers have to be loaded, in that order, before a form is filled. Back end,
 * registry and current trade step are shared by the tests, which is why they set them up afresh
 * and close the toasts they raise.
 */
#include "CBaseTradeMode.h"
#include "CComboBoxItemDelegate.h"
#include "CSubscribeConfirmDialog.h"
#include "CSubscribeConfirmWindow.h"
#include "MachineZone.h"
#include "CSubscriptionDetailWindow.h"
#include "CSubscriptionDialog.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "EmptyPrompt.h"
#include "NoticeSupport.h"
#include "SubscribeTestSupport.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

using namespace SubscribeTest;

// Returns the first descendant label whose text matches exactly, hidden ones included. A result of
// nullptr therefore means the text is nowhere in the tree, while a hit alone does not prove that
// it can be seen.
QLabel* LabelWithText(QWidget& root, const QString& text)
{
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// Matches the caption exactly. WorkedExamples clicks the result without a null check, so the
// captions in its table must be those of real buttons.
QPushButton* Button(QWidget& root, const QString& text)
{
    for (QPushButton* button : root.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The page loaded with these offers, and a form opened on the first of them.
struct FormWorld
{
    // Declared before the form, so the form is destroyed first.
    SubscribeNewSharesWnd page;
    std::unique_ptr<CSubscriptionDetailWindow> form = std::make_unique<CSubscriptionDetailWindow>();
    // Last state reported by SigEnableSureBtn; it stays false until the form reports otherwise.
    bool sureEnabled = false;

    // The order matters: the login resets the back end, the summary and the offer go into the
    // registry, and the form is filled from them last.
    FormWorld(const char* accountType, const char* buyingPower, const QJsonObject& offer)
    {
        Start(accountType);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(LoadPortfolio(buyingPower, "8000"));
        EXPECT_TRUE(LoadOffers(page, QJsonArray{offer}));
        // Connected before the form is filled, so a state reported during filling is caught as
        // well. The handler captures this, so a FormWorld must stay where it was built.
        QObject::connect(form.get(), &CSubscriptionDetailWindow::SigEnableSureBtn,
                         [this](bool enabled) { sureEnabled = enabled; });
        form->SetSubscribeInfo(offer["product_code"].toString().toStdString(),
                               offer["exchange_code"].toString().toStdString());
        // Shown because the tests ask isVisible() of child widgets, which is false as long as
        // their window is hidden.
        form->show();
    }
};

// One row of the table: the account and offer, how the quantity is chosen, and the figures
// expected. The expected amounts are compared as text, so "6100.00" and "6100" would differ;
// needShown is the same amount as the label prints it, with separators and currency word.
struct CalculationCase
{
    const char* label;
    const char* accountType;
    const char* buyingPower;
    QJsonObject offerExtra;
    const char* radio;   // method radio to press, or nullptr
    const char* button;  // ratio button to press, or nullptr for combo index
    int index;
    int quantity;
    const char* need;
    const char* financed;
    const char* interest;
    bool enough;
    const char* needShown;
};

// Cash needs the amount plus the charge: 6,000 + 100 = 6,100. Financing at 90 % of 12,000 borrows
// 10,800 and needs the remaining 1,200 plus both charges of 100, so 1,400. The interest is 10,800
// × 3.5 % × 7 / 365 = 7.249, shown as 7.25, and is not part of the need.
TEST(SubscriptionForm, WorkedExamples)
{
    // A ratio button picks the largest quantity whose need fits that share of the buying power.
    // Half of 10,000 is 5,000, which covers 3,100 for 500 shares but not 6,100 for 1,000. A
    // quarter of 1,000 is 250, below the smallest need, so the smallest quantity is taken and
    // reported as not enough. With financing the need compared is the own part, so 2,000 shares at
    // 1,400 fit into 10,000.
    const CalculationCase cases[] = {
        {"half of the power", "C", "10000", {}, nullptr, "1/2", 0, 500, "3100.00", "0.00", "0.00", true,
         "3,100.00港元"},
        {"full amount", "C", "10000", {}, nullptr, "满额认购", 0, 1000, "6100.00", "0.00", "0.00", true,
         "6,100.00港元"},
        {"financing 90 %", "M", "10000", {}, nullptr, nullptr, 2, 2000, "1400.00", "10800.00", "7.25", true,
         "1,400.00港元"},
        {"financing picks by own part", "M", "10000", {}, nullptr, "满额认购", 0, 2000, "1400.00", "10800.00",
         "7.25", true, "1,400.00港元"},
        {"budget below the smallest", "C", "1000", {}, nullptr, "1/4", 0, 500, "3100.00", "0.00", "0.00", false,
         "3,100.00港元"},
        {"margin account without financing", "M", "10000", {{"max_margin_ratio", "0"}}, nullptr, "满额认购", 0,
         1000, "6100.00", "0.00", "0.00", true, "6,100.00港元"},
        {"no currency word", "C", "10000", {{"ccy", "USD"}}, nullptr, "满额认购", 0, 1000, "6100.00", "0.00",
         "0.00", true, "6,100.00"},
        {"financing chosen by radio", "X", "10000", {}, "融资认购", nullptr, 2, 2000, "1400.00", "10800.00", "7.25",
         true, "1,400.00港元"},
        {"fractional ratio counts as no method", "X", "10000", {{"max_margin_ratio", "12.5"}}, "融资认购", nullptr,
         2, 0, "0.00", "0.00", "0.00", true, "0.00港元"},
    };
    for (const CalculationCase& c : cases) {
        SCOPED_TRACE(c.label);
        FormWorld world(c.accountType, c.buyingPower, ExampleOffer(c.offerExtra));
        CSubscriptionDetailWindow& form = *world.form;
        // Nothing is chosen yet: the need is zero and the confirm button is off, although an offer
        // is loaded.
        EXPECT_EQ(form.RequiredPower(), "0.00");
        EXPECT_FALSE(world.sureEnabled);
        // The radios are found by position: 0 is the cash method, 1 is financing.
        if (c.radio)
            form.findChildren<QRadioButton*>().at(QString::fromUtf8(c.radio) == "融资认购" ? 1 : 0)->click();
        // Cases without a ratio button name a quantity by its index in the combo, which goes
        // straight to UpdateCalculation.
        if (c.button)
            Button(form, QString::fromUtf8(c.button))->click();
        else
            form.UpdateCalculation(1.0, c.index);
        EXPECT_EQ(form.SelectedChoice().quantity, c.quantity);
        EXPECT_EQ(form.RequiredPower(), c.need);
        EXPECT_EQ(form.FinancingAmount(), c.financed);
        EXPECT_EQ(form.EstimatedInterest(), c.interest);
        EXPECT_EQ(form.Enough(), c.enough);
        EXPECT_NE(LabelWithText(form, QString::fromUtf8(c.needShown)), nullptr);
        // The warning is tied to the power being too low, so it stays hidden for the zero need of
        // the fractional ratio.
        EXPECT_EQ(form.findChild<QLabel*>("warningLbe")->isVisible(), !c.enough);
        // Enough power is not sufficient: with the ratio "12.5" Enough() is true, but the need is
        // 0.00 and the button has to stay off.
        EXPECT_EQ(world.sureEnabled, c.enough && QLatin1String(c.need) != QLatin1String("0.00"));
        SubscribeConfirmInfo info;
        // FillConfirmInfo refuses in the same cases in which the button is off, so an incomplete
        // choice cannot reach the confirm dialog.
        EXPECT_EQ(form.FillConfirmInfo(info), world.sureEnabled);
    }
}

// Financing needs both a margin account and a ratio above zero: type "C" with 90 and type "M" with
// 0 both fall back to cash with the method radio hidden.
TEST(SubscriptionForm, MethodRowsFollowTheAccountType)
{
    struct Case
    {
        const char* type;
        const char* ratio;
        bool cashOnly;
        bool financingShown;
    } cases[] = {{"C", "90", true, false}, {"M", "0", true, false}, {"M", "90", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.ratio);
        FormWorld world(c.type, "10000", ExampleOffer({{"max_margin_ratio", c.ratio}}));
        CSubscriptionDetailWindow& form = *world.form;
        const auto radios = form.findChildren<QRadioButton*>();
        EXPECT_EQ(radios.at(0)->isVisible(), !c.cashOnly);
        // Checked and visible are tested together, since a hidden radio may still hold a checked
        // state.
        EXPECT_EQ(radios.at(1)->isChecked() && radios.at(1)->isVisible(), c.financingShown);
        QLabel* ratioCaption = LabelWithText(form, QStringLiteral("(融资比例90%)"));
        EXPECT_EQ(ratioCaption != nullptr && ratioCaption->isVisible(), c.financingShown);
        EXPECT_EQ(form.Method(), c.financingShown ? 1 : 0);
        // Opening the form preselects no quantity; the user has to choose one.
        EXPECT_EQ(form.findChild<QComboBox*>("combo")->currentIndex(), -1);
        // The entry shows the plain amount of 6,000.00, without the charge that RequiredPower
        // adds.
        EXPECT_EQ(form.findChild<QComboBox*>("combo")->itemText(1), QStringLiteral("1,000股(6,000.00港元)"));
    }
}

// With 2,000 shares the cash need is 12,000 + 100 = 12,100, above the power of 10,000. Financing
// the same quantity needs 1,400, so the switch alone turns the choice from short to affordable.
TEST(SubscriptionForm, SwitchingMethodKeepsTheQuantity)
{
    FormWorld world("X", "10000", ExampleOffer());
    CSubscriptionDetailWindow& form = *world.form;
    auto* combo = form.findChild<QComboBox*>("combo");
    form.findChildren<QRadioButton*>().at(0)->click();
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it by hand.
    emit combo->activated(2);
    EXPECT_EQ(form.RequiredPower(), "12100.00");
    EXPECT_FALSE(form.Enough());
    form.findChildren<QRadioButton*>().at(1)->click();
    EXPECT_EQ(form.SelectedChoice().quantity, 2000);
    EXPECT_EQ(form.RequiredPower(), "1400.00");
    EXPECT_TRUE(form.Enough());
}

// Covers the rows of the offer page for an empty list, for offers with odd or missing fields, and
// for refused lists.
TEST(SubscribeNewShares, OfferRows)
{
    RecordsTest::StartAccount(0);
    SubscribeNewSharesWnd page;
    page.show();
    // An empty list still reports its rows, which is what LoadOffers waits for, and brings up the
    // empty prompt.
    ASSERT_TRUE(LoadOffers(page, {}));
    EXPECT_TRUE(page.findChild<EmptyPrompt*>()->isVisible());
    EXPECT_EQ(page.Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The second offer shares its code with the first on another exchange and has an empty ratio.
    // The third has an unknown exchange, no quantities and a closing time that is no date.
    const QJsonArray offers = {
        ExampleOffer(),
        Offer("02150", "SHA", QStringLiteral("双重"), {{"100", "600"}}, {{"max_margin_ratio", ""}}),
        Offer("01234", "XXEX", QStringLiteral("未知"), {}, {{"max_margin_ratio", "0"}, {"close_time", "soon"}}),
    };
    ASSERT_TRUE(LoadOffers(page, offers));
    EXPECT_FALSE(page.findChild<EmptyPrompt*>()->isVisible());
    // Rows are ordered by code, not as served: 01234 comes last in the list but first here. An
    // unknown exchange leaves the suffix after the dot empty, missing quantities show "----", and
    // an unreadable closing time leaves just the remaining days. An empty ratio counts as no
    // financing, like "0".
    const QVector<QStringList> expected = {
        {"01234.", "未知", "100.00 港元", "6.00 港元", "----", "(剩余3天)", "2020-07-10", "否", "1", ""},
        {"02150.HK", "奈雪的茶", "100.00 港元", "6.00 港元", "500", "2020-07-03(剩余3天)", "2020-07-10", "是", "1",
         ""},
        {"02150.SH", "双重", "100.00 港元", "6.00 港元", "100", "2020-07-03(剩余3天)", "2020-07-10", "否", "1", ""},
    };
    auto* model = qobject_cast<CBaseTradeMode*>(page.Table()->model());
    // Fatal, because the loop below reads the model by row number.
    ASSERT_EQ(model->rowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ(model->Rows().at(row), expected[row]) << row;
    // The keys are pairs of exchange and code and follow the displayed order, so row 1 is the Hong
    // Kong offer that was served first.
    EXPECT_EQ(page.RowKeys().at(1), std::make_pair(std::string("HKEX"), std::string("02150")));

    // A refused list leaves the rows and says why; a negative status is a refusal too.
    for (const double status : {1.0, -1.0}) {
        SCOPED_TRACE(status);
        // Toasts of the earlier round are closed first, so the label found below belongs to this
        // refusal.
        RecordsTest::CloseToasts("ipo_list_failure");
        // LoadOffers waits for the reply to take the served status. As 0, 1 and -1 differ from one
        // another, a status left by the previous answer cannot end the wait early.
        ASSERT_TRUE(LoadOffers(page, {}, status));
        EXPECT_EQ(model->rowCount(), expected.size());
        const QLabel* said = RecordsTest::ShownToastText("ipo_list_failure");
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(said->text(), QStringLiteral("新股列表查询失败\n"));
    }
}

// The form filled for a second offer shows that offer alone, with the combo's painter kept.
TEST(SubscriptionForm, FilledTwiceShowsTheSecondOffer)
{
    Start("C");
    ASSERT_TRUE(LoadPortfolio("10000", "8000"));
    SubscribeNewSharesWnd page;
    ASSERT_TRUE(LoadOffers(page, {ExampleOffer(), Offer("01234", "HKEX", QStringLiteral("第二"), {{"100", "600"}},
                                                         {{"ccy", "USD"}})}));
    CSubscriptionDetailWindow form;
    form.SetSubscribeInfo("02150", "HKEX");
    // Index 1 is 1,000 shares, so the form holds a need of 6,100.00 that the second filling has to
    // clear.
    form.UpdateCalculation(1.0, 1);
    ASSERT_EQ(form.RequiredPower(), "6100.00");
    form.SetSubscribeInfo("01234", "HKEX");
    form.show();
    auto* combo = form.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1);
    // The second offer is in USD, for which the form has no currency word, so the amount stands
    // alone.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("100股(600.00)"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(form.RequiredPower(), "0.00");
    EXPECT_NE(LabelWithText(form, QStringLiteral("第二 01234.HK")), nullptr);
    EXPECT_NE(qobject_cast<CComboBoxItemDelegate*>(combo->itemDelegate()), nullptr);
    // Opening and grabbing the popup makes the delegate paint its entries, which the cast above
    // does not exercise.
    combo->showPopup();
    EXPECT_FALSE(combo->view()->grab().isNull());
    combo->hidePopup();
}

// A closing time is the back end's wall-clock text: no machine zone makes it unreadable (02:30
// on 10 March 2024 does not exist in Los Angeles).
TEST(SubscribeNewShares, TheClosingDayReadsAsWrittenInEveryMachineZone)
{
    RecordsTest::StartAccount(0);
    // In place before the page is built, so the closing time is read and shown under this zone.
    MachineZone here("America/Los_Angeles");
    SubscribeNewSharesWnd page;
    page.show();
    ASSERT_TRUE(LoadOffers(page, {ExampleOffer({{"close_time", "2024-03-10 02:30:00"}})}));
    auto* model = qobject_cast<CBaseTradeMode*>(page.Table()->model());
    ASSERT_EQ(model->rowCount(), 1);
    // The day count is the served remaining_days, not a difference from today's date, so it stays
    // at 3 for a past closing day.
    EXPECT_EQ(model->Rows().at(0).at(5), "2024-03-10(剩余3天)");
}

TEST(SubscribeNewShares, OnlyTheOperationCellOpensTheForm)
{
    RecordsTest::StartAccount(0);
    ASSERT_TRUE(LoadPortfolio("10000", "8000"));
    SubscribeNewSharesWnd page;
    page.resize(1200, 400);
    page.show();
    ASSERT_TRUE(LoadOffers(page, {ExampleOffer()}));
    QString opened;
    // Queued before the clicks, because opening a modal form may not return until it is closed. It
    // runs at the next turn of the event loop, inside that call or in the wait below, notes the
    // offer and closes the form.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (QLabel* stock = LabelWithText(*dialog, QStringLiteral("奈雪的茶 02150.HK")))
                opened = stock->text();
            dialog->close();
        }
    });
    // Column 1 is the name and must open nothing; column 8 is the operation cell.
    page.slotViewClicked(page.Table()->model()->index(0, 1));
    page.slotViewClicked(page.Table()->model()->index(0, 8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, QStringLiteral("奈雪的茶 02150.HK"));
}

// An offer whose application awaits its allotment shows "已认购" in place of the subscribe
// button and opens no second application; an accepted application refreshes the page shown,
// which then shows its offer so.
TEST(SubscribeNewShares, AnOfferAppliedForShowsItAndOpensNothing)
{
    RecordsTest::StartAccount(0);
    ASSERT_TRUE(LoadPortfolio("10000", "8000"));
    // Builds the list of applications: 02150 has status "0", awaiting its allotment, and 01234
    // gets the status passed in, where "1" means allotted.
    const auto applications = [](const char* secondStatus) {
        const auto application = [](const char* symbol, const char* status) {
            return QJsonObject{{"symbol", symbol}, {"exchange_code", "HKEX"}, {"name", "x"}, {"status", status}};
        };
        // An allotted application of the second offer leaves it open.
        return QJsonObject{{"list", QJsonArray{application("02150", "0"), application("01234", secondStatus)}},
                           {"page_info", QJsonObject{{"total", 2}, {"page_sum", 1}, {"page", 1}, {"page_size", 100}}}};
    };
    TradeBackEnd::Get().ServeJson("/ipoorders", applications("1"));
    SubscribeNewSharesWnd page;
    page.resize(1200, 400);
    page.show();
    ASSERT_TRUE(LoadOffers(page, {ExampleOffer(), Offer("01234", "HKEX", QStringLiteral("第二"), {{"100", "600"}})}));
    // Makes this page the current step, on which the refresh after an accepted application
    // depends.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_SubscribeNew);
    auto* model = qobject_cast<CBaseTradeMode*>(page.Table()->model());
    // Column 8 of the rows from top to bottom; 01234 sorts above 02150, so the first cell belongs
    // to the second offer.
    const auto operations = [&] {
        QStringList cells;
        for (const QStringList& row : model->Rows())
            cells << row.value(8);
        return cells;
    };
    // Polled, because LoadOffers returns with the offer rows while the applications come from a
    // request of their own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return operations() == QStringList({"1", "已认购"}); }, 30000))
        << operations().join(' ').toStdString();
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/ipoorders").value("type"), "1");
    page.slotViewClicked(model->index(1, 8));
    EXPECT_EQ(page.findChild<CSubscriptionDialog*>(), nullptr) << "no second application";
    EXPECT_FALSE(page.Table()->grab().isNull()) << "the painter draws the text";

    // Both answers are in place before the press: the application is accepted, and the refresh it
    // causes then finds 01234 awaiting allotment too.
    TradeBackEnd::Get().ServeJson("/ipoadd", {}, 0, QStringLiteral("认购申请已提交"));
    TradeBackEnd::Get().ServeJson("/ipoorders", applications("0"));
    SubscribeConfirmInfo info = FinancedInfo();
    // FinancedInfo names 02150, which is already applied for, so the symbol is changed to the
    // offer still open.
    info.symbol = "01234";
    auto* confirm = new CSubscribeConfirmDialog(&page);
    confirm->SetConfirmInfo(info);
    KestNotice::ShowModal(confirm);
    confirm->SltSureBtnClicked();
    EXPECT_TRUE(QTest::qWaitFor([&] { return operations() == QStringList({"已认购", "已认购"}); }, 30000))
        << operations().join(' ').toStdString();
    // The result toast is a window of its own and does not go away with the page.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "ipo_result")
            widget->close();
    // The current step lives in a singleton and would otherwise carry over into later tests.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
}

// An accepted and a refused application end alike: the dialog closes and a toast shows the text
// the back end sent.
TEST(SubscribeConfirm, SendsTheChoiceAndShowsTheAnswer)
{
    struct Case
    {
        double status;
        const char* info;
    } cases[] = {{0, "认购申请已提交"}, {1, "额度不足"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        RecordsTest::StartAccount(0);
        TradeBackEnd::Get().ServeJson("/ipoadd", {}, c.status, QString::fromUtf8(c.info));
        CSubscribeConfirmDialog dialog;
        dialog.SetConfirmInfo(FinancedInfo());
        dialog.show();
        EXPECT_NE(LabelWithText(dialog, QStringLiteral("2,000股(12,000.00港元)")), nullptr);
        EXPECT_NE(LabelWithText(dialog, QStringLiteral("10,800.00港元")), nullptr);
        // The signal comes from the window inside the dialog. The spy is set before the press so
        // that the close cannot be missed.
        QSignalSpy closed(dialog.Window(), &CSubscribeConfirmWindow::SigClose);
        dialog.SltSureBtnClicked();
        ASSERT_TRUE(closed.wait(30000));
        EXPECT_FALSE(dialog.isVisible());
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/ipoadd");
        EXPECT_EQ(form.value("token"), RecordsTest::kLoginToken);
        EXPECT_EQ(form.value("tradeToken"), RecordsTest::kTradeToken);
        EXPECT_EQ(form.value("symbol"), "02150");
        EXPECT_EQ(form.value("exchange"), "HKEX");
        // The quantity goes out as plain digits, although the dialog shows it as 2,000.
        EXPECT_EQ(form.value("qty"), "2000");
        EXPECT_EQ(form.value("loan_ratio"), "90");
        QWidget* toast = nullptr;
        // Filtering on visibility keeps a toast closed in the previous case from being taken for
        // this one's.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "ipo_result" && widget->isVisible())
                toast = widget;
        ASSERT_NE(toast, nullptr);
        EXPECT_NE(LabelWithText(*toast, QString::fromUtf8(c.info)), nullptr);
        toast->close();
        QApplication::processEvents();
    }
}

// "确认申请" stays disabled while the application is out; a second press sends nothing.
TEST(SubscribeConfirm, ConfirmWaitsForTheAnswer)
{
    RecordsTest::StartAccount(0);
    KestTest::HttpReply reply = KestTest::HttpReply::json(R"({"status":0,"info":"认购申请已提交","data":{}})");
    // The delay holds the answer back long enough for the second press to fall while the first
    // request is still out.
    reply.delayMs = 600;
    TradeBackEnd::Get().Serve("/ipoadd", reply);
    CSubscribeConfirmDialog dialog;
    dialog.SetConfirmInfo(FinancedInfo());
    dialog.show();
    ASSERT_TRUE(dialog.getSureBtnState());
    QSignalSpy closed(dialog.Window(), &CSubscribeConfirmWindow::SigClose);
    dialog.SltSureBtnClicked();
    EXPECT_FALSE(dialog.getSureBtnState());
    dialog.SltSureBtnClicked();
    ASSERT_TRUE(closed.wait(30000));
    // Counted after the dialog has closed, when a request from the second press would have had the
    // whole delay to arrive.
    EXPECT_EQ(TradeBackEnd::Get().At("/ipoadd").size(), 1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "ipo_result")
            widget->close();
    QApplication::processEvents();
}

} // namespace
