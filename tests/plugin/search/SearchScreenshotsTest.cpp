/*
 * Takes pictures of the search box with its result list in three states: matches, no match and a
 * failed request. The server's reply is chosen by the keyword, so each part of the test makes a
 * new box, darkens its window, types a keyword, waits for the HTTP client to report, and saves a
 * picture. Save checks the placement of the list as well, and the test then checks the rows, the
 * texts and some pixels.
 */
#include "CFailureText.h"
#include "CQtHttpClient.h"
#include "CStyleSheet.h"
#include "SearchBox.h"
#include "SearchFixture.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QNetworkReply>
#include <QPainter>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SearchScreenshots : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }
    void TearDown() override
    {
        // The base class destroys the window first; the application style sheet is then cleared,
        // so later tests in the process start without it.
        SearchFixture::TearDown();
        qApp->setStyleSheet(QString());
    }

    // The dark window the box sits in, in the main window's title bar.
    void Darken()
    {
        m_window->setObjectName(QStringLiteral("searchHost"));
        m_window->setStyleSheet(QStringLiteral("QWidget#searchHost { background-color: #14181C; }"));
    }

    // Types the keyword and waits until its answer is shown.
    void Search(const QString& keyword)
    {
        int reports = 0;
        // Connected before typing, so that a quick answer isn't missed. The lambda refers to the
        // local counter, which is why the connection is cut before returning.
        const auto connection = QObject::connect(Client(), &CQtHttpClient::SigFinished, [&] { ++reports; });
        Type(keyword);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, kWaitMs));
        QObject::disconnect(connection);
    }

    // The window with the box and, below it where it opens, the result list: two
    // windows of their own, put into one picture.
    QImage Save(const char* name)
    {
        QTableWidget* table = Table();
        EXPECT_NE(table, nullptr);
        // The null image makes the caller's ASSERT stop the test before it uses the table.
        if (!table || !table->isVisible())
            return QImage();
        const QPixmap window = m_window->grab();
        const QPixmap list = table->grab();
        // The list is a window of its own, so its geometry is in screen coordinates and has to be
        // mapped into the box's window before both can be drawn in one picture.
        const QPoint offset = m_window->mapFromGlobal(table->geometry().topLeft());
        // Large enough for both windows plus a 10 px margin: with the 320 px window and a 300 px
        // list at x = 10, the width is max(320, 310) + 10 = 330.
        QImage image(qMax(window.width(), offset.x() + list.width()) + 10, offset.y() + list.height() + 10,
                     QImage::Format_ARGB32);
        image.fill(QColor(QStringLiteral("#14181C")));
        QPainter painter(&image);
        painter.drawPixmap(0, 0, window);
        painter.drawPixmap(offset, list);
        painter.end();
        EXPECT_FALSE(KestTest::SaveScreenshot(image, QStringLiteral("plugin"), QLatin1String(name)).isEmpty());
        EXPECT_TRUE(KestTest::IsNotBlank(image));
        // The list opens right under the box, as wide as it.
        EXPECT_EQ(offset, m_box->mapTo(m_window.get(), QPoint(0, m_box->height())));
        EXPECT_GE(list.width(), m_box->width());
        return image;
    }
};

TEST_F(SearchScreenshots, ResultListShowsTheMatchesUnderTheBoxAndTheEmptyStateItsWords)
{
    m_server.route("POST", "/quote/search", [](const KestTest::HttpRequestRecord& request) {
        // "zz" gets a valid but empty list, "xx" a dropped connection, and any other keyword the
        // six matches below.
        if (request.form().value(QStringLiteral("keyword")) == QLatin1String("zz"))
            return KestTest::HttpReply::json(R"({"status": 0, "data": {"list": []}})");
        if (request.form().value(QStringLiteral("keyword")) == QLatin1String("xx"))
            return KestTest::HttpReply::dropped();
        return KestTest::HttpReply::json(R"({"status": 0, "data": {"list": [
            {"symbol": "00700", "name": "腾讯控股", "exchange": "HKEX", "market": "HK"},
            {"symbol": "07000", "name": "七零零零实业", "exchange": "HKEX", "market": "HK"},
            {"symbol": "000700", "name": "模塑科技", "exchange": "SZA", "market": "SZ"},
            {"symbol": "600700", "name": "浙江控股", "exchange": "SHA", "market": "SH"},
            {"symbol": "TCEHY", "name": "腾讯控股ADR", "exchange": "OTC", "market": "US"},
            {"symbol": "BABA", "name": "阿里巴巴", "exchange": "US", "market": "US"}]}})");
    });
    m_window.reset();
    MakeBox();
    Darken();
    Search(QStringLiteral("700"));
    const QImage list = Save("search_result_list");
    ASSERT_FALSE(list.isNull());
    QTableWidget* table = Table();
    // The last cell can't come from the market alone: TCEHY and BABA are both "US", yet show OTC
    // and 美股. The spaces at both ends belong to the first and last cell texts.
    EXPECT_EQ(Rows(), QStringList({" 00700|腾讯控股|港股 ", " 07000|七零零零实业|港股 ", " 000700|模塑科技|深圳 ",
                                   " 600700|浙江控股|上海 ", " TCEHY|腾讯控股ADR|OTC ", " BABA|阿里巴巴|美股 "}));
    EXPECT_TRUE(KestTest::ShowsText(m_window.get(), QStringLiteral("700")));
    EXPECT_FALSE(table->findChild<QWidget*>(QStringLiteral("SearchEmptyLabel"))->isVisible());
    // Every row inside the list, the first one chosen and set off from the others.
    EXPECT_EQ(table->currentRow(), 0);
    const QPoint at = m_window->mapFromGlobal(table->geometry().topLeft());
    // visualRect is relative to the viewport. Mapping `at` from the viewport to the table adds the
    // viewport's offset to the table's position, which gives the cell's place in the saved
    // picture.
    const QRect first = table->visualRect(table->model()->index(0, 1)).translated(table->viewport()->mapTo(table, at));
    const QRect second = first.translated(0, first.height());
    // Row 5, column 2 is the last cell of the sixth match; if it lies inside the viewport, the
    // list needs no scrolling.
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(5, 2))));
    // Compares one pixel near the right end of the name cell in the chosen row with the same spot
    // one row lower.
    EXPECT_NE(list.pixelColor(first.right() - 2, first.center().y()), list.pixelColor(second.right() - 2, second.center().y()));

    MakeBox();
    Darken();
    Search(QStringLiteral("zz"));
    const QImage empty = Save("search_empty");
    ASSERT_FALSE(empty.isNull());
    // Table() is called again here, because the pointer taken earlier belongs to the first box's
    // list.
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_TRUE(KestTest::ChildShownWithin(Table(), QStringLiteral("SearchEmptyLabel"), Table()->rect()));
    EXPECT_TRUE(KestTest::ShowsText(Table(), QStringLiteral("无匹配股票")));

    // A search that could not be made says so, whole, inside the list.
    MakeBox();
    Darken();
    Search(QStringLiteral("xx"));
    const QImage failed = Save("search_failed");
    ASSERT_FALSE(failed.isNull());
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_TRUE(KestTest::ChildShownWithin(Table(), QStringLiteral("SearchEmptyLabel"), Table()->rect()));
    EXPECT_TRUE(KestTest::ShowsText(Table(), QString::fromStdString(CFailureText::ForTransfer(QNetworkReply::RemoteHostClosedError))));
    // A failed request must not look like a search that found nothing.
    EXPECT_FALSE(KestTest::ShowsText(Table(), QStringLiteral("无匹配股票")));
}

} // namespace
