// Pictures of the handicap panel in its main states, on the quote library's real entry
// object fed by a loopback quote server (label "screenshots"): a level-two user's Hong Kong
// book of ten levels with ticks, a US book of one level with two tick columns, the level-one
// cover, a futures contract and a mainland share. Each picture asserts what it must show.
#include "CFundamentalInfoWnd.h"
#include "CHandicapTabBar.h"
#include "CLevelOneWnd.h"
#include "COrderTableView.h"
#include "COrderTickWindow.h"
#include "COrderWindow.h"
#include "CStyleSheet.h"
#include "CTickTableView.h"
#include "CTickWindow.h"
#include "ChromeSupport.h"
#include "HandicapWorld.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "QuoteApiLoopback.h"
#include "Screenshot.h"

#include "msgid.pb.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

using HandicapTest::Ticks;

QStringList Names(const CFundamentalInfoWnd* block, const char* column)
{
    QStringList names;
    const auto* layout = block->findChild<QVBoxLayout*>(QLatin1String(column));
    for (int i = 0; i < layout->count(); ++i)
        names << qobject_cast<QLabel*>(layout->itemAt(i)->widget())->text();
    return names;
}

class HandicapPictures : public HandicapTest::HandicapWorld
{
public:
    static void SetUpTestSuite()
    {
        QuoteCenterTest::QuoteApiLoopback::Instance();
        WidgetTest::LoginBackEnd::Get();
        HandicapWorld::SetUpTestSuite();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }

protected:
    static void LogInLevel(const char* level)
    {
        WidgetTest::LogIn({WidgetTest::ChromeAccount("KestInternational", "IN-1", {{"level", level}})});
    }

    // Waits until the fundamentals, the book and (`ticks` > 0) the tick tables are filled:
    // they hold the pushed ticks, as many as they have rows for.
    void WaitFilled(int levels, int ticks)
    {
        COrderTableView* buy = panel->OrderTickWindow()->OrderWindow()->BuyTable();
        const QLabel* shares = panel->FundamentalWindow()->ValueLabel(CFundamentalInfoWnd::TotalShares);
        CTickWindow* tables = panel->OrderTickWindow()->TickWindow();
        const auto rows = [tables] {
            return tables->FirstTable()->Capacity()
                + (tables->SecondTable()->isVisibleTo(tables) ? tables->SecondTable()->Capacity() : 0);
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return buy->Rows().size() == levels && buy->Rows().first()[1]->text != "--"
                       && !shares->text().isEmpty() && FilledTicks() == qMin(ticks, rows());
            },
            10000))
            << FilledTicks();
    }

    QImage Save(const char* name)
    {
        KestTest::LayOutPending(); // labels that took new texts lay out again first
        const QImage picture = panel->grab().toImage();

        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("KestWidget"), QLatin1String(name)).isEmpty());
        return picture;
    }

    // The tabs shown, each whole: inside the panel's strip for the bar, and with room for a
    // line of its caption between its borders.
    void ExpectTabs(const QList<int>& tabs)
    {
        const QWidget* strip = panel->TabBar()->parentWidget();
        for (int tab = 0; tab < 5; ++tab) {
            QAbstractButton* button = panel->TabBar()->Tab(tab);
            EXPECT_EQ(button->isVisible(), tabs.contains(tab)) << tab;
            if (!button->isVisible())
                continue;
            EXPECT_TRUE(KestTest::IsShownWithin(button, strip, strip->rect())) << tab;
            EXPECT_TRUE(KestTest::IsShownWithin(button, panel.get(), panel->rect())) << tab;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect text = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_GE(text.height(), button->fontMetrics().height()) << tab;
            EXPECT_LE(text.bottom(), button->height() - 1) << tab;
        }
    }
};

TEST_F(HandicapPictures, HongKongTenLevelsWithTicks)
{
    LogInLevel("2");
    Select("HKSE", "0700", vexaproto::Msg_Quotation_ReqLevel2);
    Push(vexaproto::Msg_Quotation_ReqTick, "0700", Ticks(1, 30));
    WaitFilled(10, 30);
    // At least 24 rows, and as many as fill the area under the tick title.
    EXPECT_GE(panel->OrderTickWindow()->TickWindow()->FirstTable()->Capacity(), 24);
    ExpectTabs({0, 1, 2, 3});
    COrderTableView* sell = panel->OrderTickWindow()->OrderWindow()->SellTable();
    EXPECT_EQ(sell->Rows().first()[0]->text, "卖十");
    EXPECT_EQ(sell->Rows().first()[1]->text, "10.100");
    const CFundamentalInfoWnd* block = panel->FundamentalWindow();
    EXPECT_EQ(Names(block, "LNameLayout").size(), 9);
    EXPECT_EQ(block->ValueLabel(CFundamentalInfoWnd::Week52High)->text(), "13.500");
    EXPECT_EQ(block->ValueLabel(CFundamentalInfoWnd::PeRatio)->text(), "21.50");
    EXPECT_TRUE(panel->OrderTickWindow()->TickWindow()->FirstTable()->isVisible());
    EXPECT_FALSE(panel->OrderTickWindow()->TickWindow()->SecondTable()->isVisible());
    const QImage picture = Save("handicap-hk-level2");
    // The rising high is drawn in the rising colour: some of its label's pixels carry it.
    const QLabel* high = block->ValueLabel(CFundamentalInfoWnd::High);
    const QColor rising = KestConfig::getInstance()->getColor(COLOR_UP);
    const QRect area(high->mapTo(panel.get(), QPoint(0, 0)), high->size());
    int tinted = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            tinted += qAbs(pixel.red() - rising.red()) + qAbs(pixel.green() - rising.green())
                          + qAbs(pixel.blue() - rising.blue()) < 60;
        }
    EXPECT_GT(tinted, 5);
}

TEST_F(HandicapPictures, UsOneLevelWithTwoTickColumns)
{
    LogInLevel("2");
    Select("NASDAQ", "PICT", vexaproto::Msg_Quotation_ReqMMP);
    Push(vexaproto::Msg_Quotation_ReqTick, "PICT", Ticks(1, 60));
    WaitFilled(1, 60);
    ExpectTabs({0, 1, 2, 3});
    EXPECT_TRUE(panel->OrderTickWindow()->TickWindow()->SecondTable()->isVisible());
    EXPECT_EQ(Names(panel->FundamentalWindow(), "LNameLayout").size(), 8);
    Save("handicap-us");
}

TEST_F(HandicapPictures, LevelOneUserSeesTheCoverOverAHongKongBook)
{
    LogInLevel("1");
    Select("HKSE", "0005", vexaproto::Msg_Quotation_ReqMMP);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !panel->FundamentalWindow()->ValueLabel(CFundamentalInfoWnd::High)->text().isEmpty(); }, 10000));
    EXPECT_TRUE(panel->LevelOneWindow()->isVisible());
    EXPECT_FALSE(panel->OrderTickWindow()->isVisible());
    const QImage picture = Save("handicap-level-one");
    const QLabel* high = panel->FundamentalWindow()->ValueLabel(CFundamentalInfoWnd::High);
    EXPECT_GE(high->width(), high->fontMetrics().horizontalAdvance(high->text())) << "values are not clipped";
    const QPoint centre = panel->LevelOneWindow()->geometry().center();
    const QColor cover = picture.pixelColor(panel->LevelOneWindow()->parentWidget()->mapTo(panel.get(), centre));
    EXPECT_LT(cover.lightness(), 40) << "the dark cover stands where the book would";
}

TEST_F(HandicapPictures, FuturesAndMainlandShares)
{
    LogInLevel("2");
    const struct
    {
        const char* exchange;
        const char* code;
        QStringList left;
        QList<int> tabs;
        const char* picture;
        const char* pe; // the P/E shown, empty: no P/E row
    } cases[] = {
        {"HKEX", "HSI2612", {"最高", "今开", "成交量", "持仓量", "每手张数"}, {0, 4}, "handicap-futures", ""},
        // The mainland's P/E follows the snapshot (18.60), not the stock detail (21.50).
        {"SH", "600001", {"最高", "今开", "成交量", "总市值", "换手率", "每手股数"}, {}, "handicap-mainland", "18.60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Select(c.exchange, c.code, vexaproto::Msg_Quotation_ReqMMP);
        WaitFilled(COrderTableView::LevelsOf(panel->InstrumentType()), 0);
        EXPECT_EQ(Names(panel->FundamentalWindow(), "LNameLayout"), c.left);
        EXPECT_EQ(panel->getWidget(HandicapLayout_TabBar)->isVisible(), !c.tabs.isEmpty());
        if (!c.tabs.isEmpty())
            ExpectTabs(c.tabs);
        QLabel* pe = panel->FundamentalWindow()->ValueLabel(CFundamentalInfoWnd::PeRatio);
        EXPECT_EQ(pe->isVisibleTo(panel.get()), *c.pe != 0);
        if (*c.pe) {
            EXPECT_EQ(pe->text(), QLatin1String(c.pe));
        }
        Save(c.picture);
    }
}

} // namespace
