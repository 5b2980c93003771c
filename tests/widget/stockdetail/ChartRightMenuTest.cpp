#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMinKLineRightMenu.h"
#include "CRightMenu.h"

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
    const struct
    {
        int kind;
        instrument_key shown;
        QStringList texts;
    } cases[] = {
        {CRightMenu::Kind_Minute, {"HKSE", "0700"}, {"添加自选", "多周期同列", "预警设置"}},
        {CRightMenu::Kind_KLine, {"HKSE", "0700"}, {"添加自选", "区域放大", "曲线平移", "多周期同列", "预警设置"}},
        {CRightMenu::Kind_KLine, watched, {"删除自选", "区域放大", "曲线平移", "多周期同列", "预警设置"}},
        {CRightMenu::Kind_Minute, {"sh", "000001"}, {"添加自选", "多周期同列"}},
        {CRightMenu::Kind_Minute, {"SZ", "000001"}, {"添加自选", "多周期同列", "预警设置"}},
        {CRightMenu::Kind_KLine, {"SZ", "399001"}, {"添加自选", "区域放大", "曲线平移", "多周期同列"}},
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
    CInstrumentListCenter::GetInstance()->DelOneOptional(watched);
}

TEST(ChartRightMenu, TheModeMarkFollowsTheLatestChoiceOfAnyMenu)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    ASSERT_EQ(CRightMenu::MouseMode(), 1);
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
    CRightMenu::SetMouseMode(1);
}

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
