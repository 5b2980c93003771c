// Market quote-list pages under the default skin: a filled exchange list, an empty watch
// list's placeholder and a watch list's context menu, for review by eye.
#include "CInstrumentListCenter.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CStyleSheet.h"
#include "FrozenTabView.h"
#include "MarketListWorld.h"
#include "OptionalNullWidget.h"
#include "PictureCheck.h"
#include "QuoteColumnTable.h"
#include "Screenshot.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::MarketListWorld;

class MarketListScreenshots : public MarketListWorld
{
protected:
    // The base set-up runs first. The style sheet is applied before any list is built, so every
    // widget of a test is made under the default skin.
    void SetUp() override
    {
        MarketListWorld::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }
    // Undoes what outlives a test: the watch-list entries held by the singleton center and the
    // application-wide style sheet. It also runs after a failed ASSERT, which is why each key is
    // noted in m_watched as soon as it is added.
    void TearDown() override
    {
        for (const instrument_key& key : m_watched)
            CInstrumentListCenter::GetInstance()->DelOneOptional(key);
        qApp->setStyleSheet(QString());
        MarketListWorld::TearDown();
    }

    // Only starts the request; rows and prices come later, so callers wait before reading cells.
    // The caller owns the list, and the fixed size keeps the pictures comparable.
    std::unique_ptr<CMarketList> Shown(Market::EMarketType type)
    {
        auto list = std::make_unique<CMarketList>(type);
        list->resize(1200, 520);
        list->show();
        list->RequestList();
        return list;
    }

    // The item is dereferenced at once, so the row must already exist: wait for the row count
    // before calling this.
    QString Text(const CMarketList& list, int row, int kind) const
    {
        return list.Model()->item(row, list.Model()->ColumnOf(kind))->text();
    }

    QList<instrument_key> m_watched;
};

TEST_F(MarketListScreenshots, AFilledExchangeList)
{
    auto list = Shown(Market::NYSE_LIST);
    ASSERT_TRUE(WaitRows(*list, 200));
    // Rows appear before their quotes do, and a cell reads "--" until its value arrives. Row 10
    // stands in for the visible part of the list.
    ASSERT_TRUE(WaitFor([&] { return Text(*list, 10, FIELD_LAST_PRICE) != "--" && Text(*list, 10, FIELD_NAME) != "--"; }));
    KestTest::LayOutPending();
    const QImage picture = list->grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("marketlist_filled")).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture, 8));
    EXPECT_TRUE(KestTest::IsShownWithin(list->Table(), list.get(), list->rect()));
    for (const char* header : {"代码", "名称", "最新价", "涨跌幅"})
        EXPECT_TRUE(KestTest::ShowsText(list.get(), QString::fromUtf8(header))) << header;
    EXPECT_TRUE(KestTest::ShowsText(list.get(), QStringLiteral("N0000")));
    EXPECT_TRUE(KestTest::ShowsText(list.get(), QStringLiteral("名N0000")));
    // The expected text is read from the model, as served prices are computed from a hash of the
    // code. This compares what is drawn with what the model holds.
    EXPECT_TRUE(KestTest::ShowsText(list.get(), Text(*list, 0, FIELD_LAST_PRICE)));
    EXPECT_FALSE(list->Placeholder()->isVisible());
}

TEST_F(MarketListScreenshots, AnEmptyWatchListsPlaceholder)
{
    auto list = Shown(Market::OPTIONAL_FUTURES);
    auto* stack = qobject_cast<QStackedLayout*>(list->layout());
    ASSERT_TRUE(WaitFor([&] { return stack->currentWidget() == list->Placeholder(); }));
    KestTest::LayOutPending();
    const QImage picture = list->grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("marketlist_empty_watchlist"))
                     .isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture, 3, 0.999));
    for (const char* name : {"optionalbtn", "optionallabeldescriptation", "optionallabeltext", "optionallabelimage"})
        EXPECT_TRUE(KestTest::ChildShownWithin(list.get(), QString::fromLatin1(name), list->rect())) << name;
    EXPECT_TRUE(KestTest::ShowsText(list.get(), QStringLiteral("暂无股票,点击添加")));
    // The button's rectangle is needed in the list's coordinates, because the picture was grabbed
    // from the list and not from the placeholder.
    EXPECT_TRUE(KestTest::ShowsText(list.get(), QStringLiteral("看看分析师精选的股票")));
    // The add button's blue ring.
    const QRect button = KestTest::RectIn(list->Placeholder()->findChild<QWidget*>("optionalbtn"), list.get());
    EXPECT_GT(KestTest::CountColour(picture, button, QColor(0x3D, 0x7E, 0xFF), 40), 20);
}

TEST_F(MarketListScreenshots, AWatchListsMenu)
{
    for (const instrument_key& key : {instrument_key("NYSE", "N0101"), instrument_key("NASDAQ", "Q00102"),
                                      instrument_key("HKSE", "0003"), instrument_key("NYSE", "N0104")}) {
        CInstrumentListCenter::GetInstance()->AddOneOptional(key);
        m_watched << key;
    }
    auto list = Shown(Market::OPTIONAL_ALL);
    ASSERT_TRUE(WaitRows(*list, 4));
    ASSERT_TRUE(WaitFor([&] { return Text(*list, 3, FIELD_LAST_PRICE) != "--"; }));
    // The signal carries viewport coordinates, which is what visualRect gives. Emitting it
    // directly opens the menu without a simulated right click.
    const QPoint at = list->Table()->visualRect(list->Model()->index(1, 5)).center();
    emit list->Table()->customContextMenuRequested(at);
    QMenu* menu = list->findChild<QMenu*>("menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    KestTest::LayOutPending();


    // The menu is a window of its own, so grabbing the list leaves it out. It is painted in at its
    // mapped screen position, and the inner block ends the painter before the picture is used.
    QImage picture = list->grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(list->mapFromGlobal(menu->pos()), menu->grab());
    }
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("marketlist_menu")).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture, 8));
    EXPECT_TRUE(KestTest::ShowsText(menu, QStringLiteral("多股同列")));
    EXPECT_TRUE(KestTest::ShowsText(menu, QStringLiteral("置顶")));
    EXPECT_EQ(list->Table()->currentIndex().row(), 1);
    // Painting outside the image is silently clipped, so a menu that sticks out would be cut off
    // in the saved picture without failing the other checks.
    const QRect menuArea(list->mapFromGlobal(menu->pos()), menu->size());
    EXPECT_TRUE(list->rect().contains(menuArea)) << "the menu lies outside the picture";
    menu->close();
}

} // namespace
