// The related-futures list of an HSI contract, filled from the loopback reference service
// and quote server under the default skin: for review by eye.
#include "CGlobalVar.h"
#include "COwerTableView.h"
#include "CStyleSheet.h"
#include "FUComexListModel.h"
#include "FuComexList.h"
#include "MarketListWorld.h"
#include "QuoteApiLoopback.h"
#include "Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

// Whether a pixel of the rectangle has about this colour.
bool HasColour(const QImage& image, const QRect& rect, const QColor& colour)
{
    // QRect's right() and bottom() are the last column and row inside the rectangle, so both loops
    // include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are summed, so smoothed text still matches:
            // (200,40,40) against (220,50,60) gives 20+10+20 = 50 and passes, while a sum of 60
            // does not.
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green())
                    + qAbs(pixel.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

class HandicapListsScreenshots : public QuoteListTest::MarketListWorld
{
protected:
    void SetUp() override
    {
        MarketListWorld::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        // Registered before the test body creates the list, so the route is there for its first
        // request. The handler ignores the request and answers with the same six contracts each
        // time; the row counts in the test rely on that six.
        QuoteCenterTest::QuoteApiLoopback::Instance().web().route("GET", "/qhlist", [](const HttpRequestRecord&) {
            QJsonArray list;
            for (const char* code : {"HSI2412", "HSI2501", "HSI2502", "HSI2503", "HSI2506", "HSI2509"})
                list.append(QJsonObject{{"symbol", code}, {"market", "HKEX"}, {"exchange", "HKEX"},
                                        {"name", code}, {"derivative_type", "FU"}, {"future_type", "HSI"}});
            const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}};
            return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        });
    }
    void TearDown() override
    {
        // The style sheet belongs to the application object, which outlives the fixture, so it is
        // cleared to keep the skin out of later tests in this process.
        qApp->setStyleSheet(QString());
        MarketListWorld::TearDown();
    }
};

TEST_F(HandicapListsScreenshots, RelatedFuturesOfAnHsiContract)
{
    LogInLevel("2");
    FuComexList list;
    list.resize(1000, 240);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKEX", "HSI2412"));
    FUComexListModel* model = list.Model();
    // The row count alone is not enough: six rows may exist while names or prices are still blank,
    // so the wait goes on until both texts are set in each row.
    ASSERT_TRUE(WaitFor([&] {
        if (model->rowCount() != 6)
            return false;
        for (int row = 0; row < 6; ++row)
            if (model->item(row, FUComexListModel::ColumnName)->text().isEmpty()
                || model->item(row, FUComexListModel::ColumnPrice)->text().isEmpty())
                return false;
        return true;
    }));
    // Lets events still queued from the last model changes run before the picture is taken.
    QApplication::processEvents();
    const QImage picture = list.grab().toImage();
    ASSERT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("handicap-related-futures"))
                     .isEmpty());

    COwerTableView* table = list.Table();
    EXPECT_TRUE(table->isColumnHidden(FUComexListModel::ColumnKey));
    EXPECT_EQ(model->headerData(FUComexListModel::ColumnPreSettlement, Qt::Horizontal).toString(), "昨结算");
    EXPECT_EQ(model->item(5, FUComexListModel::ColumnSerial)->text(), "6");
    // Every row on screen, the price cells drawn in their rise or fall colour.
    const QRect lastRow = table->visualRect(model->index(5, FUComexListModel::ColumnPrice));
    // visualRect is in viewport coordinates, and contains() holds only if the whole cell fits, so
    // a clipped last row stops the test before the colour checks.
    ASSERT_TRUE(table->viewport()->rect().contains(lastRow));
    for (int row = 0; row < 6; ++row) {
        // The picture covers the whole list widget, so the cell is shifted from viewport to list
        // coordinates before its pixels are read.
        const QRect cell = table->visualRect(model->index(row, FUComexListModel::ColumnPrice))
                               .translated(table->viewport()->mapTo(&list, QPoint(0, 0)));
        // The expected colour comes from the model, so this checks that the cell is painted as the
        // model asks, not which colour suits a rise or a fall.
        const QColor colour = model->item(row, FUComexListModel::ColumnPrice)->foreground().color();
        EXPECT_TRUE(HasColour(picture, cell, colour)) << "row " << row;
    }
}

} // namespace
