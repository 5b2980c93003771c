// The trade page's account column per account kind: its areas, the financing prompt that
// follows the detail panel, the content size, and the popups of its two buttons.
#include "CAccountWindow.h"

#include "CAccountBaseWnd.h"
#include "CAccountIocMgr.h"
#include "CAccountObserverCenter.h"
#include "account/AccountWorld.h"
#include "CBaseDetailWnd.h"
#include "CGlobalVar.h"
#include "CScrollArea.h"
#include "DelayRequest.h"
#include "FinancingMobileQrCode.h"
#include "ModalAnswerer.h"
#include "TradeBackEnd.h"
#include "TradeFinancing.h"
#include "CTradeStep.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTest::ModalAnswerer;

// Holds the window under test as a member, so that helpers and tests share it. Loops reset it at
// the end of a pass, since assigning a new window would build that one before the old one is
// deleted.
class AccountWindowTest : public ::testing::Test
{
protected:
    // The observers' paced requests go out while their test runs, not in a later one's.
    static void SetUpTestSuite() { DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10)); }
    // The delay object is shared by the whole process, so the default pause is put back once the
    // last test of the suite is done.
    static void TearDownTestSuite() { DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause); }

    void Build(int kind)
    {
        // The login comes first, because the window takes its account kind, and with it its
        // panels, from the account that is current.
        WidgetTrade::TradeBackEnd::Get().StartTest(WidgetTrade::Account(kind, "acct-token"));
        window = std::make_unique<CAccountWindow>();
        window->resize(200, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWidget* Content() const { return window->ScrollArea()->widget(); }

    // The height the visible panels ask for, as the window sums them.
    int PanelsHeight() const
    {
        // The title counts with the hint of the widget inside its container, the panels with their
        // own, and a panel the kind does not have adds nothing. The financing prompt is left out,
        // so a caller that expects it visible adds its height.
        int height = window->findChild<QWidget*>(QStringLiteral("AccountTitle"))->layout()->itemAt(0)->widget()
                         ->sizeHint().height();
        for (const QWidget* panel : {static_cast<const QWidget*>(window->GetCustomWidget(AccountLayout_Base)),
                                     static_cast<const QWidget*>(window->DetailWnd()),
                                     static_cast<const QWidget*>(window->SafeGradeWnd())})
            if (panel)
                height += panel->sizeHint().height();
        return height;
    }

    std::unique_ptr<CAccountWindow> window;
};

TEST_F(AccountWindowTest, StacksTheAreasOfTheAccountKindWithThePromptHidden)
{
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Build(kind);
        EXPECT_EQ(window->AccountKind(), kind);

        // Areas in their vertical order, each a container in the scroll content.
        QList<QWidget*> containers;
        // The containers are read in layout order and then indexed with the AccountLayout values,
        // so the enum's order must be the vertical order. The count is checked with ASSERT because
        // at() below needs the entries to exist.
        QLayout* column = Content()->layout();
        for (int i = 0; i < column->count(); ++i)
            containers << column->itemAt(i)->widget();
        ASSERT_EQ(containers.size(), 5);
        EXPECT_EQ(containers.at(AccountLayout_Title)->objectName(), "AccountTitle");
        EXPECT_EQ(containers.at(AccountLayout_Financing)->objectName(), "AccountFinancing");
        EXPECT_TRUE(containers.at(AccountLayout_Financing)->isHidden());
        EXPECT_EQ(window->GetCustomWidget(AccountLayout_Financing), window->Financing());

        // The panels are those the account registry makes for the kind; none leaves its
        // area empty.
        std::unique_ptr<QWidget> grade(CAccountIocMgr::GetInstance()->ResolveWidget(kind, AccountIoc_SafeGradeWnd));
        // These are separate instances made only for comparison; the smart pointers delete them at
        // the end of the pass. The window must have a panel exactly where the registry returns
        // one, and null where it returns null.
        std::unique_ptr<CBaseDetailWnd> detail(CAccountIocMgr::GetInstance()->ResolveDetailWnd(kind, AccountIoc_DetailWnd));
        EXPECT_EQ(window->SafeGradeWnd() != nullptr, grade != nullptr);
        EXPECT_EQ(window->GetCustomWidget(AccountLayout_SafeGrade), window->SafeGradeWnd());
        EXPECT_EQ(window->DetailWnd() != nullptr, detail != nullptr);
        EXPECT_EQ(window->GetCustomWidget(AccountLayout_Detail), window->DetailWnd());
        if (detail) {
            // The meta object gives the name of the actual class behind the base pointer, so a
            // detail panel of another kind would be noticed even though both derive from
            // CBaseDetailWnd.
            EXPECT_STREQ(window->DetailWnd()->metaObject()->className(), detail->metaObject()->className());
        }
        if (kind < 3) {
            EXPECT_EQ(window->SafeGradeWnd(), nullptr) << "only the ST account has a safety grade";
        }

        auto* caption = window->findChild<QLabel*>(QStringLiteral("titleLbe"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("账户信息"));
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(window->HelpButton()->objectName(), "AccountHelpBtn");
        EXPECT_EQ(window->HelpButton()->toolTip(), QStringLiteral("查看资产相关解释"));
        EXPECT_TRUE(window->HelpButton()->isVisible());

        // The prompt is hidden here, so its area must not add to the content height.
        EXPECT_EQ(Content()->height(), PanelsHeight());
        window.reset();
    }
}

TEST_F(AccountWindowTest, ThePromptFollowsItsHandlerAndTheContentHeightWithIt)
{
    Build(0);
    // Kept as the base value: the prompt must add exactly its own size hint to it and give exactly
    // that back when hidden. The heights are read right after each call, so the handler has to
    // update the content before it returns.
    const int without = Content()->height();
    ASSERT_EQ(without, PanelsHeight());

    window->SltShowFinancing(true);
    QWidget* prompt = window->Financing();
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->findChild<QLabel*>(QStringLiteral("MainText"))->text(), QStringLiteral("开通融资业务，提高购买力"));
    EXPECT_TRUE(prompt->findChild<QPushButton*>(QStringLiteral("OpenButton"))->isVisible());
    const int with = Content()->height();
    EXPECT_EQ(with, without + prompt->sizeHint().height());
    EXPECT_GT(with, without);

    // Shown twice stays one prompt high.
    window->SltShowFinancing(true);
    EXPECT_EQ(Content()->height(), with);

    window->SltShowFinancing(false);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(Content()->height(), without);
}

// With the real panels and observer: the summary strip shows the login, and only the
// standard and global accounts' detail panel opens the financing prompt, for a cash account.
TEST_F(AccountWindowTest, TheKindsPanelsLeadTheFinancingPrompt)
{
    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
    // Type C is shown as 现金账户 and M as 保证金账户. Kinds 2 and 3 are cash accounts too but expect no
    // prompt, so the type alone does not open it. Kind 2 is also refreshed through a signal of its
    // own, which is why the signal is kept as a member pointer in each row.
    const struct
    {
        int kind;
        const char* type;
        const char* path;
        void (CTradeStep::*refresh)();
        const char* typeName;
        bool prompt;
    } cases[] = {
        {0, "C", "/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh, "现金账户", true},
        {1, "M", "/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh, "保证金账户", false},
        {2, "C", "/portfolioIB", &CTradeStep::Signal_Account_Info_Refresh, "现金账户", false},
        {3, "C", "/portfolioST", &CTradeStep::Signal_Trade_Detail_Refresh, "现金账户", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << c.type);
        WidgetAccount::LogIn(backEnd, c.kind, c.type, QStringLiteral("Kest证券"));
        // Made before the window, so the column finds an observer for its kind and does not make
        // one itself. It is a local of the pass and is destroyed after window.reset(), so it
        // outlives the column that shows its figures.
        std::unique_ptr<CBaseAccountObserver> observer(CAccountIocMgr::GetInstance()->ResolveObserver(c.kind));
        WidgetAccount::RefreshCounter counter(c.kind);
        ModalAnswerer answerer;
        window = std::make_unique<CAccountWindow>();
        window->resize(260, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        auto* strip = qobject_cast<CAccountBaseWnd*>(window->GetCustomWidget(AccountLayout_Base));
        ASSERT_NE(strip, nullptr);
        QStringList shown;
        // The values are compared as an ordered list, so both the texts and the order of the
        // labels in the strip count.
        for (QLabel* value : strip->findChildren<QLabel*>(QStringLiteral("value")))
            shown << value->text();
        EXPECT_EQ(shown, (QStringList{"Kest证券", QString::fromUtf8(c.typeName), "T-100"}));

        // The reply is set up before the refresh asks for it. The cash of 1000 must come out
        // grouped and with two decimals, as 1,000.00.
        backEnd.ServeJson(c.path, {{"total_avail_cash", "1000"}, {"margin_pct", "1"}, {"first_threshold", "50"},
                                   {"second_threshold", "80"}, {"rate", "1"}});
        ASSERT_TRUE(WidgetAccount::RefreshAndWait(backEnd, c.path, c.refresh, counter));
        QStringList values;
        for (QLabel* value : window->DetailWnd()->findChildren<QLabel*>(QStringLiteral("value")))
            values << value->text();
        EXPECT_TRUE(values.contains("1,000.00")) << values.join("|").toStdString();
        // The container's own hidden flag is read, the same one that is expected set before a
        // prompt was asked for. The height check that follows then adds the prompt only where the
        // row expects it.
        EXPECT_EQ(!window->findChild<QWidget*>(QStringLiteral("AccountFinancing"))->isHidden(), c.prompt);
        EXPECT_EQ(Content()->height(), PanelsHeight() + (c.prompt ? window->Financing()->sizeHint().height() : 0));
        window.reset();
    }
}

// The trade page may come before any other window made the kind's observer: the column
// then makes its own, asks it once and shows its figures; it leaves an existing one alone
// and its own goes with it.
TEST_F(AccountWindowTest, WithoutAnObserverTheColumnMakesOneAndShowsItsFigures)
{
    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
    const char* const paths[] = {"/portfolio", "/portfolio", "/portfolioIB", "/portfolioST"};
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        WidgetAccount::LogIn(backEnd, kind, "C", QStringLiteral("Kest证券"));
        backEnd.ServeJson(paths[kind], {{"total_avail_cash", "2500"}, {"margin_pct", "1"}, {"first_threshold", "50"},
                                        {"second_threshold", "80"}, {"rate", "1"}});
        // Fatal, because an observer left from elsewhere would be used by the column, and the pass
        // would no longer test the case in which it has to make one.
        ASSERT_EQ(CAccountObserverCenter::GetInstance()->GetObserver(kind), nullptr);
        ModalAnswerer answerer;
        window = std::make_unique<CAccountWindow>();
        window->resize(260, 600);
        window->show();
        // Asked for without any waiting: the observer has to be registered by the time the window
        // is built and shown. The request it sends is waited for separately below.
        CBaseAccountObserver* made = CAccountObserverCenter::GetInstance()->GetObserver(kind);
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(backEnd.WaitFor(paths[kind]));
        // The reply reaches the labels some time after the request was seen, so the panel is
        // searched again on each poll until the 2500 served shows as 2,500.00.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QLabel* value : window->DetailWnd()->findChildren<QLabel*>(QStringLiteral("value")))
                if (value->text() == QLatin1String("2,500.00"))
                    return true;
            return false;
        }, 10000));
        window.reset();
        // An object released with deleteLater lives on until an event loop handles its deletion.
        // This handles it now, so the check below sees the observer gone and the next pass starts
        // without one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CAccountObserverCenter::GetInstance()->GetObserver(kind), nullptr) << "released with the column";

        // An observer made elsewhere stays the current one.
        std::unique_ptr<CBaseAccountObserver> observer(CAccountIocMgr::GetInstance()->ResolveObserver(kind));
        // Not shown this time: building the window is enough to tell whether it would replace the
        // current observer, and the comparison by address shows that it is the same object.
        window = std::make_unique<CAccountWindow>();
        EXPECT_EQ(CAccountObserverCenter::GetInstance()->GetObserver(kind), observer.get());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The column follows every refresh of the trade page, which the title bar's button and
// every placed, changed or cancelled order run: cash and buying power come anew, and the
// IB account's net assets add them to the position totals of now, as the account page does.
TEST_F(AccountWindowTest, TheColumnFollowsEveryRefreshOfTheTradePage)
{
    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
    const struct
    {
        int kind;
        const char* path;
        const char* netAssets[2]; // IB: cash + long + short value; others not checked here
    } cases[] = {
        {0, "/portfolio", {nullptr, nullptr}},
        {1, "/portfolio", {nullptr, nullptr}},
        {2, "/portfolioIB", {"1,300.00", "2,800.00"}},
        {3, "/portfolioST", {nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        WidgetAccount::LogIn(backEnd, c.kind, "M");
        // With this observer in place the column makes none of its own, so the figures below come
        // from an observer that was made elsewhere.
        std::unique_ptr<CBaseAccountObserver> observer(CAccountIocMgr::GetInstance()->ResolveObserver(c.kind));
        ModalAnswerer answerer; // the IB risk tip of a first reply
        window = std::make_unique<CAccountWindow>();
        window->resize(260, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // RefreshCurStep below refreshes whatever step is current, so the trade page has to be
        // that step first.
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
        // Sent once, before either reply, so the second round relies on the totals being kept. For
        // the IB account 1000 + 500 - 200 gives 1,300.00 and 2500 + 500 - 200 gives 2,800.00; the
        // 7 does not enter the sum.
        emit CGlobalVar::GetInstance()->Signal_PositionAmount(500, 0, -200, 7);

        // Pairs the n-th name label with the n-th value label and stops at the shorter list. A
        // name is cut at its first half-width bracket, and one without a bracket is kept whole.
        // Two equal names would leave only the later value. The map is built anew on each call, so
        // polling sees the current texts.
        const auto figures = [&] {
            QMap<QString, QString> shown;
            const QList<QLabel*> names = window->DetailWnd()->findChildren<QLabel*>(QStringLiteral("name"));
            const QList<QLabel*> values = window->DetailWnd()->findChildren<QLabel*>(QStringLiteral("value"));
            for (int i = 0; i < names.size() && i < values.size(); ++i)
                shown.insert(names[i]->text().section(QLatin1Char('('), 0, 0), values[i]->text());
            return shown;
        };
        const char* const cash[] = {"1000", "2500"};
        // The two rounds serve different amounts, so a panel that kept the 1,000.00 of the first
        // round cannot pass the second.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(cash[round]);
            // Cash and buying power get the same amount, so the one grouped text serves as the
            // expected value of both.
            backEnd.ServeJson(c.path, {{"total_avail_cash", cash[round]}, {"avail_pp", cash[round]},
                                       {"margin_pct", "1"}, {"first_threshold", "50"}, {"second_threshold", "80"},
                                       {"rate", "1"}});
            const QString grouped = round == 0 ? QStringLiteral("1,000.00") : QStringLiteral("2,500.00");
            CTradeStep::GetInstance()->RefreshCurStep();
            // The wait ends as soon as any figure shows the new amount. The IB figures are then
            // read without more waiting, so they have to change together with it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return figures().values().contains(grouped); }, 10000))
                << QStringList(figures().values()).join('|').toStdString();
            if (c.kind == 2) {
                const QMap<QString, QString> shown = figures();
                EXPECT_EQ(shown.value(QStringLiteral("现　　金：")), grouped);
                EXPECT_EQ(shown.value(QStringLiteral("购 买 力：")), grouped);
                EXPECT_EQ(shown.value(QStringLiteral("净资产")), QString::fromLatin1(c.netAssets[round]));
            }
        }
        // The window goes before the observer of this pass, and pending deletions are carried out
        // here, so nothing of this kind is still alive when the next one logs in.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AccountWindowTest, ResizingRecomputesTheContentWidth)
{
    Build(2);
    // The widths grow and then shrink below the start, so a content that could only widen would
    // fail at 180. Were the widest row to need 210, the expected widths would be 210, 260 and 210.
    for (const int width : {200, 260, 180}) {
        window->resize(width, 800);
        QCoreApplication::processEvents(); // the layout's posted requests
        // As wide as the window, or as the widest row needs where that is more.
        EXPECT_EQ(Content()->width(), qMax(width, window->NeededWidth()));
    }
}

TEST_F(AccountWindowTest, TheButtonsOpenTheQrCodeAndTheAssetExplanations)
{
    Build(1);
    window->SltShowFinancing(true);
    {
        // Each button gets an answerer in its own scope, so the list of seen dialogs starts empty
        // and the first answerer is gone before the second click. The wait comes before the list
        // is read, as the popup may be answered only after click() has returned.
        ModalAnswerer answerer;
        window->Financing()->OpenButton()->click();
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, "FinancingMobileQrCode");
        EXPECT_EQ(answerer.seen.front().title, QStringLiteral("开通融资业务"));
        EXPECT_TRUE(answerer.seen.front().labels.contains(QStringLiteral("请扫描二维码下载app进行融资")));
    }
    {
        ModalAnswerer answerer;
        window->HelpButton()->click();
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, "CTradeExplainWnd");
        EXPECT_EQ(answerer.seen.front().title, QStringLiteral("资产相关解释"));
    }
}

TEST(FinancingMobileQrCode, IsAToolPopupWithoutButtonsClosedByItsTitleBar)
{
    FinancingMobileQrCode popup;
    EXPECT_TRUE(popup.windowFlags() & Qt::Tool);
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("开通融资业务"));
    EXPECT_EQ(popup.QrImage()->objectName(), "qrimg");
    EXPECT_TRUE(popup.QrImage()->text().isEmpty());
    EXPECT_EQ(popup.TextLabel()->objectName(), "strlabel");
    // Equal minimum and maximum mean a fixed height, whatever that height is.
    EXPECT_EQ(popup.minimumHeight(), popup.maximumHeight());
    // exec() blocks until the popup closes, so the checks are queued beforehand and run inside its
    // event loop, while the popup is shown. CloseParent at the end is what lets exec() return;
    // without it the test would hang.
    QTimer::singleShot(0, &popup, [&popup] {
        // A button passes if it is hidden or has no text, so icon buttons such as those of a title
        // bar are allowed and a visible captioned one is not.
        for (QPushButton* button : popup.findChildren<QPushButton*>())
            EXPECT_TRUE(!button->isVisible() || button->text().isEmpty()) << button->text().toStdString();
        popup.CloseParent();
    });
    popup.exec();
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
