/*
 * Checks which entries the charts' right-click menu offers, when they are enabled or marked, and
 * how instrument codes are rewritten for alerts. The menu takes its kind from the constructor and
 * the rest from shared singletons, so a test sets the instrument or step first, then creates the
 * menu and calls BuildItems. That shared state outlives a test, so the watch list, page step and
 * mouse mode are put to a known value at the end.
 */
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMinKLineRightMenu.h"
#include "CRightMenu.h"
#include "CStepManager.h"

#include <QAction>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Returns null when no entry has exactly this text; a K-line menu over HKSE 0700 has the ones
// asked for here.
QAction* Entry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(ChartRightMenu, EntriesFollowTheKindTheWatchListAndTheIndex)
{
    const instrument_key watched("HKSE", "92701");
    CInstrumentListCenter::GetInstance()->AddOneOptional(watched);
    // The alert entry is missing for index codes. The code alone does not decide: 000001 loses it
    // under "sh" but keeps it under "SZ", while 399006 loses it even under HKSE. An unknown kind
    // such as 7 gives an empty menu.
    const struct
    {
        int kind;
        instrument_key shown;
        QStringList texts;
    } cases[] = {
        {CRightMenu::Kind_Minute, {"HKSE", "0700"}, {"添加自选", "多周期同列", "预警设置"}},
        {CRightMenu::Kind_KLine,
         {"HKSE", "0700"},
         {"添加自选", "区域放大", "曲线平移", "多周期同列", "历史分时(日K)", "预警设置"}},
        {CRightMenu::Kind_KLine, watched, {"删除自选", "区域放大", "曲线平移", "多周期同列", "历史分时(日K)", "预警设置"}},
        {CRightMenu::Kind_Minute, {"sh", "000001"}, {"添加自选", "多周期同列"}},
        {CRightMenu::Kind_Minute, {"SZ", "000001"}, {"添加自选", "多周期同列", "预警设置"}},
        {CRightMenu::Kind_KLine, {"SZ", "399001"}, {"添加自选", "区域放大", "曲线平移", "多周期同列", "历史分时(日K)"}},
        {CRightMenu::Kind_Minute, {"HKSE", "399006"}, {"添加自选", "多周期同列"}},
        {7, {"HKSE", "0700"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.shown.exchange + "/" + c.shown.code + QString(" kind %1").arg(c.kind)).toStdString());
        CGlobalVar::GetInstance()->SetInstrument(c.shown);
        CRightMenu menu(c.kind);
        menu.BuildItems();
        EXPECT_EQ(Texts(menu), c.texts);
    }
    // Takes the instrument off the shared watch list again, so later tests find "添加自选" for it.
    CInstrumentListCenter::GetInstance()->DelOneOptional(watched);
}

TEST(ChartRightMenu, TheHistoryMinuteEntryWorksOnlyOnTheDayKLineOfTheSingleChart)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    const struct
    {
        // The first two numbers, page type and period, are what varies in the rule: on page type 1
        // period 6 enables the entry and 7 or 1 disables it.
        PageConf step;
        bool enabled;
    } cases[] = {
        {{1, 6, 2, 1, 3, 5}, true},
        {{1, 7, 2, 1, 3, 5}, false},
        {{1, 1, 2, 1, 3, 5}, false},
        // Off the single-chart page the step does not decide.
        {{3, 2, 1, 1, 0, 5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.pageType << "/" << c.step.period);
        CStepManager::GetInstance()->GoStep(c.step);
        CRightMenu menu(CRightMenu::Kind_KLine);
        menu.BuildItems();
        QAction* history = Entry(menu, "历史分时(日K)");
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->isEnabled(), c.enabled);
        // A disabled QAction emits nothing when triggered, so the signal is tested on the enabled
        // rows alone.
        if (c.enabled) {
            int opened = 0;
            QObject::connect(&menu, &CRightMenu::SigHistoryMin, [&opened] { ++opened; });
            history->trigger();
            EXPECT_EQ(opened, 1);
        }
    }
    // Moves the shared manager off the last row's step.
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 5});
}

TEST(ChartRightMenu, TheModeMarkFollowsTheLatestChoiceOfAnyMenu)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    ASSERT_EQ(CRightMenu::MouseMode(), 1);
    // Builds a new menu on each call, so the marks can come only from the shared mode and not from
    // an earlier menu. The pair is zoom first, then move.
    auto marks = [] {
        CRightMenu menu(CRightMenu::Kind_KLine);
        menu.BuildItems();
        return std::make_pair(Entry(menu, "区域放大")->isIconVisibleInMenu(),
                              Entry(menu, "曲线平移")->isIconVisibleInMenu());
    };
    EXPECT_EQ(marks(), std::make_pair(true, false));
    {
        CRightMenu menu(CRightMenu::Kind_KLine);
        menu.BuildItems();
        int moves = 0;
        QObject::connect(&menu, &CRightMenu::SigRightMoveKLine, [&moves] { ++moves; });
        Entry(menu, "曲线平移")->trigger();
        EXPECT_EQ(moves, 1);
    }
    EXPECT_EQ(CRightMenu::MouseMode(), 2);
    EXPECT_EQ(marks(), std::make_pair(false, true));
    // Back to the mode asserted at the start, since the mode outlives the menus.
    CRightMenu::SetMouseMode(1);
}

// For HKSE and GEM one zero is put in front rather than padding to five digits: "0700" becomes
// "00700", but "700" becomes "0700". Other exchanges keep their codes, and the exchange itself is
// unchanged.
TEST(ChartRightMenu, TheAlertDialogGetsHongKongCodesInTheirListForm)
{
    const struct
    {
        instrument_key shown;
        QString code;
    } cases[] = {
        {{"HKSE", "0700"}, "00700"},
        {{"HKSE", "700"}, "0700"},
        {{"GEM", "8001"}, "08001"},
        {{"NASDAQ", "AAPL"}, "AAPL"},
        {{"SH", "600519"}, "600519"},
    };
    for (const auto& c : cases) {
        const instrument_key key = CMinKLineRightMenu::AlertKey(c.shown);
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(key.exchange, c.shown.exchange);
    }
}

} // namespace
