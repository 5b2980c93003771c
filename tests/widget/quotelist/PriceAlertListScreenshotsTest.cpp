// Pictures of the price-alert list's two tabs, with live prices from the loopback quote
// server, and of a fired alert's popup, under the default skin. Each picture also asserts
// what it must show.
#include "AlertListService.h"
#include "CStyleSheet.h"
#include "CWarningRecordCache.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "PriceWarningMsgBox.h"
#include "QuoteListWorld.h"
#include "Screenshot.h"
#include "StockPriceWarningRecord.h"

#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::AlertItem;
using QuoteListTest::AlertListService;
using QuoteListTest::Quote;
using QuoteListTest::QuoteListWorld;

// Fixture for pictures: it adds the default skin and the alert back end to the quote-list world,
// and undoes the application-wide state afterwards.
class PriceAlertListScreenshots : public QuoteListWorld
{
protected:
    void SetUp() override
    {
        QuoteListWorld::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        AlertListService::Install(alerts());
    }
    void TearDown() override
    {
        QMap<instrument_key, PriceWarningInfo> none;
        // The record cache is a singleton, so the alerts loaded by one picture would otherwise
        // still be there for the next test.
        CWarningRecordCache::GetInstance()->SwapRecords(none);
        // An application style sheet applies to every widget created later, so it is reset for
        // tests that expect none.
        qApp->setStyleSheet(QString());
        QuoteListWorld::TearDown();
    }

    // Lets the layout settle, writes the picture file, then grabs the widget again so that the
    // caller can count colours. The checks are EXPECTs because a gtest ASSERT cannot be used in a
    // function that returns a value.
    static QImage Save(QWidget* widget, const char* name)
    {
        // Handling one layout request can post another for the parent widget, so a single pass may
        // leave nested layouts at their old size.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("quotelist"), QLatin1String(name)).isEmpty())
            << name;
        const QImage picture = widget->grab().toImage();
        EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
        return picture;
    }

    // The name must be that of a table view inside the window, since the result of findChild is
    // used without a check.
    static QStandardItemModel* Model(QWidget* window, const char* table)
    {
        return qobject_cast<QStandardItemModel*>(window->findChild<QTableView*>(QLatin1String(table))->model());
    }
};

TEST_F(PriceAlertListScreenshots, BothTabsOfTheAlertList)
{
    // The first price is the reference and the second the latest, so 362.2 against 360.0 rises and
    // 188.5 against 190.0 falls. Quotes are keyed by the four-digit code 0700 although the alert
    // below lists 00700.
    SetQuote("HKSE", "0700", Quote{QStringLiteral("腾讯控股"), 360.0, 362.2});
    SetQuote("NASDAQ", "AAPL", Quote{QStringLiteral("苹果"), 190.0, 188.5});
    SetQuote("SH", "600519", Quote{QStringLiteral("贵州茅台"), 1688.0, 1701.0});
    // The four targets are rise to, fall to, daily rise and daily fall. A "0" means not set, and
    // an item without a frequency is a daily one.
    AlertListService::SetAlerts({AlertItem("HKSE", "00700", "380", "350", "5", "0"),
                                 AlertItem("NASDAQ", "AAPL", "0", "180.5", "0", "3.25", "ONLY_ONE"),
                                 AlertItem("SH", "600519", "1750", "0", "2", "2")});
    AlertListService::SetHistory({QJsonObject{{"symbol", "00700"},
                                              {"name", "腾讯控股"},
                                              {"exchange", "HKEX"},
                                              {"created_time", "2023-12-14 10:31:05"},
                                              {"title", "股票涨至目标价 375"}},
                                  QJsonObject{{"symbol", "AAPL"},
                                              {"name", "苹果"},
                                              {"exchange", "US"},
                                              {"created_time", "2023-12-13 23:05:41"},
                                              {"title", "日涨幅达到目标值 2%"}}});

    StockPriceWarningRecord window;
    // The window has to be shown before the wait, because live prices run only while it is
    // visible.
    window.show();
    QStandardItemModel* mine = Model(&window, "table_untriggered");
    // Rows arrive from the alert back end and prices from the quote server, so the picture waits
    // for both: three rows, and no "--" left in the price column.
    ASSERT_TRUE(WaitFor([mine] {
        if (mine->rowCount() != 3)
            return false;
        for (int row = 0; row < 3; ++row)
            if (mine->index(row, 4).data().toString() == QLatin1String("--"))
                return false;
        return true;
    }));
    const QImage list = Save(&window, "alert-list-mine");
    const QRect whole = window.rect();
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, "button_untriggered", whole));
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, "button_clear", whole));
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, "table_untriggered", whole));
    for (const char* text : {"我的预警", "预警记录", "删除全部", "代码", "最新价", "提醒频率", "00700", "362.200",
                             "188.500", "5%", "3.25%", "每日一次", "仅一次", "修改", "删除"})
        EXPECT_TRUE(KestTest::ShowsText(&window, QString::fromUtf8(text))) << text;
    // The rising and the falling price in their colours.
    const KestConfig* config = KestConfig::getInstance();
    // Counting pixels shows that the colours were really painted. 00700 and 600519 supply the
    // rising colour, AAPL the falling one.
    EXPECT_GT(KestTest::CountColour(list, whole, config->getColor(COLOR_UP), 8), 20);
    EXPECT_GT(KestTest::CountColour(list, whole, config->getColor(COLOR_DOWN), 8), 20);

    // Switching the tab is what fetches the history, so its rows are waited for after the click.
    QTest::mouseClick(window.findChild<QPushButton*>("button_triggered"), Qt::LeftButton);
    QStandardItemModel* fired = Model(&window, "table_triggered");
    ASSERT_TRUE(WaitFor([fired] { return fired->rowCount() == 2; }));
    Save(&window, "alert-list-history");
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, "table_triggered", whole));
    // Delete-all belongs to the first tab and must go away with it.
    EXPECT_FALSE(window.findChild<QWidget*>("button_clear")->isVisible());
    for (const char* text : {"触发时间", "触发原因", "2023-12-14 10:31:05", "股票涨至目标价 375", "苹果"})
        EXPECT_TRUE(KestTest::ShowsText(&window, QString::fromUtf8(text))) << text;
    // The whole trigger time fits its column.
    auto* view = window.findChild<QTableView*>("table_triggered");
    // Qt's item views shorten text that is wider than its column, so the column is measured
    // against the full width of the stamp in the view's own font.
    EXPECT_GE(view->columnWidth(4), view->fontMetrics().horizontalAdvance("2023-12-14 10:31:05"));
}

TEST_F(PriceAlertListScreenshots, FiredAlertPopup)
{
    // The popup has no parent and is not deleted by the test: closing it must end it.
    auto* box = new PriceWarningMsgBox;
    // 1702521065000 ms is 02:31:05 UTC on 14 December 2023, which reads 10:31:05 on the Hong Kong
    // clock.
    box->SetAlert(QStringLiteral("腾讯控股"), QStringLiteral("00700"), "ZD", 375.0, 1702521065000LL,
                  QStringLiteral("HKSE"));
    box->show();
    QPointer<PriceWarningMsgBox> guard(box);
    const QImage picture = Save(box, "alert-popup");
    for (const char* text : {"预警提醒消息", "股票名称： ", "腾讯控股", "(00700)", "股票涨至目标价 ", "375",
                             "2023-12-14 10:31:05", "查看预警结果"})
        EXPECT_TRUE(KestTest::ShowsText(box, QString::fromUtf8(text))) << text;
    EXPECT_GT(KestTest::CountColour(picture, box->rect(), KestConfig::getInstance()->getColor(COLOR_UP), 8), 20);
    box->close();
    // Deletion on close is only posted as an event. Sending the deferred deletes by hand runs it
    // now, and the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "deleted on close";
}

} // namespace
