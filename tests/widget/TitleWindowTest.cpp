/*
 * Tests of the title bar and of the stock code conversion it relies on. User actions go in through
 * its child widgets, found by object name, or through InputSearchKey(), and the results are read
 * from shared singletons: the current instrument, the page history and the layout signals. Those
 * singletons outlive a test, so the history is reset where it matters and spies are made just
 * before the action they watch. A login comes before each title window, since the account decides
 * whether the refresh reminder runs.
 */
#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CLayoutDispatchCenter.h"
#include "CStepManager.h"
#include "CTitleWindow.h"
#include "ChromeSupport.h"
#include "MainFrameWidgetsSupport.h"
#include "SearchBox.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using WidgetTest::ChromeAccount;
using WidgetTest::LogIn;
using WidgetTest::WaitUntil;

// Steps are compared as a whole further down, so the period counts as well as the type.
PageConf Step(int type, int period = 10)
{
    PageConf step;
    step.pageType = type;
    step.period = period;
    return step;
}

// The page history as the main window leaves it at start: the quote list.
void StartAtQuoteList()
{
    // Earlier tests leave steps behind; after the reset the quote list is the first step, with
    // nothing to go back to.
    CStepManager::GetInstance()->ResetStep();
    CStepManager::GetInstance()->GoStep(Step(0));
    // A market other than None, so that the search test can see it being changed.
    CStepManager::GetInstance()->SetCurMarket(EMarkeType_FeaturedHK);
}

QPushButton* Button(CTitleWindow& title, const char* name)
{
    // Gives null when there is no child of that type and name.
    return title.findChild<QPushButton*>(QLatin1String(name));
}

TEST(TitleWindow, RefreshReminderOnlyForLevelOneUsers)
{
    struct Case
    {
        const char* level;
        bool reminded;
    };
    for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"", false}}) {
        SCOPED_TRACE(c.level);
        // The window is created after the login, so it finds the user's level when it starts.
        LogIn({ChromeAccount("KestInternational", "IN-1", {{"level", c.level}})});
        CTitleWindow title;
        title.show();
        QPushButton* plain = Button(title, "refreshBtn");
        QPushButton* red = Button(title, "refreshRedBtn");
        auto* timer = title.findChild<QTimer*>(QStringLiteral("reminderTimer"));
        ASSERT_TRUE(plain && red && timer);
        EXPECT_EQ(timer->isActive(), c.reminded);
        if (c.reminded) {
            EXPECT_EQ(timer->interval(), 10000);
        }
        // The default of 10 seconds is checked above; from here a short period keeps the test
        // quick.
        title.SetReminderInterval(40);

        QSignalSpy refreshes(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote);
        if (!c.reminded) {
            // Five periods of 40 ms, long enough for a running reminder to show.
            QTest::qWait(200); // no reminder comes
            EXPECT_FALSE(red->isVisible());
            QTest::mouseClick(plain, Qt::LeftButton);
            EXPECT_EQ(refreshes.count(), 1);
            // The click still refreshes but must not start a countdown for this user.
            EXPECT_FALSE(timer->isActive());
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return red->isVisible(); }));
        EXPECT_TRUE(plain->isHidden());
        QTest::mouseClick(red, Qt::LeftButton);
        EXPECT_EQ(refreshes.count(), 1);
        EXPECT_TRUE(plain->isVisible());
        EXPECT_TRUE(red->isHidden());
        // A click on the plain button restarts the countdown: the red one comes only a
        // whole period later.
        ASSERT_TRUE(WaitUntil([&] { return red->isVisible(); }));
        QTest::mouseClick(red, Qt::LeftButton);
        // Long enough for a click to fall well inside the period.
        title.SetReminderInterval(1500);
        QTest::qWait(800); // half a period, then the click
        QTest::mouseClick(plain, Qt::LeftButton);

        // Two clicks on the red button and one on the plain one.
        EXPECT_EQ(refreshes.count(), 3);
        // By now 1600 ms have passed since the interval was set, more than its 1500 ms, but only
        // 800 ms since the click. A countdown that was not restarted would have shown the red
        // button.
        QTest::qWait(800); // the restarted countdown has not ended
        EXPECT_TRUE(red->isHidden()) << "the plain click did not restart the countdown";
        EXPECT_TRUE(WaitUntil([&] { return red->isVisible(); }));
    }
}

TEST(TitleWindow, HongKongCodeRule)
{
    struct Case
    {
        const char* exchange;
        const char* code;
        const char* quoteCode;
    };
    // One leading zero goes when the code has five digits and the exchange is HKSE, GEM or MBD:
    // "00005" becomes "0005", not "5". Four digits or a first digit other than 0 stay as they are,
    // and so do the codes of other exchanges, HKEX included.
    const Case cases[] = {
        {"HKSE", "00700", "0700"}, {"HKSE", "0700", "0700"}, {"HKSE", "700", "700"},
        {"HKSE", "09988", "9988"}, {"GEM", "08083", "8083"}, {"MBD", "00005", "0005"},
        {"HKSE", "80737", "80737"}, {"HKEX", "00700", "00700"}, {"NASDAQ", "00700", "00700"},
        {"SZ", "000001", "000001"}, {"HKSE", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHkCode::ToQuoteCode(QLatin1String(c.exchange), QLatin1String(c.code)), QLatin1String(c.quoteCode))
            << c.exchange << " " << c.code;
}

// The trade form pads to five digits and drops nothing, and a code that went to the quote
// form comes back to the same trade form.
TEST(HkCode, TradeFormPadsToFiveDigitsAndSurvivesTheQuoteForm)
{
    // Padding applies to codes of digits only: "5" becomes "00005", while "HSI" and "07a" stay. An
    // empty code stays empty and six digits are not cut.
    const struct
    {
        const char* code;
        const char* quoteCode;
        const char* tradeCode;
    } cases[] = {
        {"00700", "0700", "00700"}, {"0700", "0700", "00700"}, {"700", "700", "00700"}, {"09988", "9988", "09988"},
        {"80737", "80737", "80737"}, {"67890", "67890", "67890"}, {"5", "5", "00005"}, {"", "", ""},
        {"123456", "123456", "123456"}, {"HSI", "HSI", "HSI"}, {"07a", "07a", "07a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const QString quote = CHkCode::ToQuoteCode(QStringLiteral("HKSE"), code);
        EXPECT_EQ(quote, QLatin1String(c.quoteCode));
        EXPECT_EQ(CHkCode::ToTradeCode(code), QLatin1String(c.tradeCode));
        // The way back: "00700" goes to "0700" and is padded to "00700" again, the same result as
        // from the original code.
        EXPECT_EQ(CHkCode::ToTradeCode(quote), QLatin1String(c.tradeCode));
    }
}

TEST(TitleWindow, SearchResultOpensTheStockPage)
{
    LogIn({ChromeAccount("KestInternational", "IN-1")});
    CTitleWindow title;
    auto* box = title.findChild<SearchBox*>(QStringLiteral("SearchEdit"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->IndexFlag(), 1);

    struct Case
    {
        const char* market;
        const char* code;
        instrument_key key;
    };
    // The key holds the quote form of the code, so "00700" is shortened for HKSE and kept for
    // HKEX.
    const Case cases[] = {
        {"HKSE", "00700", {"HKSE", "0700"}},
        {"NASDAQ", "AAPL", {"NASDAQ", "AAPL"}},
        {"USINDEX", ".DJI", {"USINDEX", ".DJI"}},
        {"HKEX", "00700", {"HKEX", "00700"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Needed in every round: a search leaves the history on the stock page, from which a
        // further search makes no step.
        StartAtQuoteList();
        box->setText(QStringLiteral("tencent"));
        // The spies come after the reset, whose own step would otherwise be counted.
        QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
        QSignalSpy areas(CLayoutDispatchCenter::GetInstance(), &CLayoutDispatchCenter::Signal_Widget_State_Change);
        QSignalSpy instruments(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument);
        box->doSearch(QLatin1String(c.market), QLatin1String(c.code), QStringLiteral("名称"), QStringLiteral("X"));

        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), c.key);
        EXPECT_EQ(instruments.count(), 1);
        EXPECT_EQ(CStepManager::GetInstance()->GetCurMarket(), EMarkeType_None);
        // ASSERT, because the next lines read both entries by position.
        ASSERT_EQ(areas.count(), 2);
        EXPECT_EQ(areas.at(0).at(0).value<EWidgetType>(), EWidgetType_HandicapRight);
        EXPECT_EQ(areas.at(1).at(0).value<EWidgetType>(), EWidgetType_StockNaviLeft);
        for (const QList<QVariant>& area : areas)
            EXPECT_EQ(area.at(1).value<EVisibleState>(), EVisibleState_Show);
        ASSERT_EQ(steps.count(), 1);
        // The stock page is opened with period 0, not with the default 10 of Step().
        PageConf stockPage;
        stockPage.pageType = 1;
        stockPage.period = 0;
        EXPECT_EQ(CStepManager::GetInstance()->GetCurStep(), stockPage);
        PageConf previous;
        // The quote list has to remain in the history, or the back button could not return to it.
        ASSERT_TRUE(CStepManager::GetInstance()->GetPreStep(previous));
        EXPECT_EQ(previous, Step(0));
    }

    // On a stock page only the instrument changes: no step, no area request.
    QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
    QSignalSpy areas(CLayoutDispatchCenter::GetInstance(), &CLayoutDispatchCenter::Signal_Widget_State_Change);
    // This relies on the last round having left the stock page open.
    box->doSearch(QStringLiteral("HKSE"), QStringLiteral("00005"), QString(), QString());
    EXPECT_EQ(CGlobalVar::GetInstance()->GetInstrument(), instrument_key("HKSE", "0005"));
    EXPECT_EQ(steps.count(), 0);
    EXPECT_EQ(areas.count(), 0);
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep().pageType, 1);
}

TEST(TitleWindow, BackButtonStepsBack)
{
    LogIn({ChromeAccount("KestInternational", "IN-1")});
    CTitleWindow title;
    StartAtQuoteList();
    // The history is now 0, 1, 2, so two clicks lead back to the quote list and a third finds
    // nothing.
    CStepManager::GetInstance()->GoStep(Step(1, 0));
    CStepManager::GetInstance()->GoStep(Step(2));
    QTest::mouseClick(Button(title, "backBtn"), Qt::LeftButton);
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep(), Step(1, 0));
    QTest::mouseClick(Button(title, "backBtn"), Qt::LeftButton);
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep(), Step(0));
    // Nothing before the first step.
    QTest::mouseClick(Button(title, "backBtn"), Qt::LeftButton);
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep(), Step(0));
}

TEST(TitleWindow, TypedKeysStartASearch)
{
    LogIn({ChromeAccount("KestInternational", "IN-1")});
    CTitleWindow title;
    auto* box = title.findChild<SearchBox*>(QStringLiteral("SearchEdit"));
    struct Case
    {
        int key;
        QString text;
        const char* appended;
    };
    // Letters and digits are taken by key and added in upper case, so "a" adds "A". Space, period,
    // return and "à" carry a text too but add nothing.
    const Case cases[] = {
        {Qt::Key_A, "a", "A"},   {Qt::Key_Z, "z", "Z"},  {Qt::Key_7, "7", "7"},   {Qt::Key_0, "0", "0"},
        {Qt::Key_Space, " ", ""}, {Qt::Key_F1, "", ""},  {Qt::Key_Period, ".", ""}, {Qt::Key_Return, "\r", ""},
        {Qt::Key_Agrave, "à", ""},
    };
    for (const Case& c : cases) {
        // Text already in the box shows that a key is added at the end: "00" and 7 give "007".
        box->setText(QStringLiteral("00"));
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        title.InputSearchKey(&press);
        EXPECT_EQ(box->text(), QStringLiteral("00") + QLatin1String(c.appended)) << c.key;
    }
    // A null event is ignored. The box still holds "00", as the last case added nothing.
    title.InputSearchKey(nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("00"));
}

} // namespace
