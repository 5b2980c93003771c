// Pictures of the trade page's handicap panel under the default skin: a Hong Kong level-2
// book and a US book of one level, both from the loopback quote server.
#include "TradeHandicapWorld.h"

#include "CStyleConfig.h"
#include "CStyleSheet.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

using namespace TradeHandicapTest;

class TradeHandicapScreenshots : public TradeHandicapWorld
{
protected:
    void SetUp() override
    {
        TradeHandicapWorld::SetUp();
        LogInLevel("2");
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        TradeHandicapWorld::TearDown();
    }

    // The panel as the trade page's handicap area holds it (200 wide), filled from the server.
    std::unique_ptr<CTradeHandicapWindow> Filled(int type, const char* exchange, const char* code, const char* bestBid)
    {
        auto panel = std::make_unique<CTradeHandicapWindow>();
        panel->setFixedWidth(200);
        panel->show();
        panel->SetInstrumentType(type);
        Trade(exchange, code);
        EXPECT_TRUE(WaitBestBid(*panel, QLatin1String(bestBid)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->findChild<QLabel*>("lastPriceLbe")->text() != "--"; }, 15000));
        QApplication::processEvents();
        return panel;
    }

    // Areas top to bottom across the panel's width, texts and the price colours.
    static void CheckPicture(CTradeHandicapWindow* panel, const QImage& picture, int rows, const QStringList& texts)
    {
        EXPECT_TRUE(KestTest::IsNotBlank(picture));
        const QRect whole = panel->rect();
        QWidget* info = Area(*panel, "TradeBaseInfo");
        QWidget* sell = Area(*panel, "TradeSell");
        QWidget* buy = Area(*panel, "TradeBuy");
        for (QWidget* area : {info, sell, buy})
            EXPECT_TRUE(KestTest::IsShownWithin(area, panel, whole)) << area->objectName().toStdString();
        EXPECT_LT(KestTest::RectIn(info, panel).bottom(), KestTest::RectIn(sell, panel).top());
        EXPECT_LT(KestTest::RectIn(sell, panel).bottom(), KestTest::RectIn(buy, panel).top());
        EXPECT_EQ(panel->SellTable()->height(), rows * CTradeOrderTableView::kRowHeight);
        // The price column leaves room for a futures price such as 16578.000, in the font
        // its cells are drawn with.
        QPushButton cell; // as the price delegate styles its button
        cell.setObjectName(QStringLiteral("orderPrice"));
        cell.setProperty("systemMode", QStringLiteral("WIN"));
        cell.ensurePolished();
        const int futuresPrice = QFontMetrics(cell.font()).horizontalAdvance(QStringLiteral("16578.000")) + 8;
        for (const CTradeOrderTableView* table : {panel->SellTable(), panel->BuyTable()})
            EXPECT_GE(table->columnWidth(1), futuresPrice);
        for (const QString& text : texts)
            EXPECT_TRUE(KestTest::ShowsText(panel, text));
        // Ask prices above the close are drawn in the rise colour, bid prices at or below
        // it in the fall or unchanged colour.
        const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
        EXPECT_GT(KestTest::CountColour(picture, KestTest::RectIn(sell, panel), up, 40), 10);
        EXPECT_EQ(KestTest::CountColour(picture, KestTest::RectIn(buy, panel), up, 40), 0);
        // The panel's background is the trade background.
        EXPECT_TRUE(KestTest::HasColourAt(picture, QPoint(2, panel->height() - 2),
                                          CStyleConfig::GetInstance()->TradeBGColor(), 2));
    }
};

TEST_F(TradeHandicapScreenshots, HongKongLevelTwoBook)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Filled(INSTRUMENT_HK, "HKSE", "0883", "12.000");
    const QImage picture = panel->grab().toImage();
    KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade_handicap_hk_level2"));
    CheckPicture(panel.get(), picture, 10,
                 {"卖十", "卖一", "买一", "买十", "12.020", "12.200", "1000", "12.000", "11.820", "12.300", "2.50%"});
}

TEST_F(TradeHandicapScreenshots, UsBookOfOneLevel)
{
    const std::unique_ptr<CTradeHandicapWindow> panel = Filled(INSTRUMENT_US, "NASDAQ", "TSLA", "250.000");
    const QImage picture = panel->grab().toImage();
    KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade_handicap_us_level1"));
    CheckPicture(panel.get(), picture, 1, {"卖一", "买一", "250.010", "100", "250.000", "200", "247.600", "-0.96%"});
}

} // namespace
