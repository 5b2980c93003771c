#include "CQtHttpClient.h"
#include "CStyleSheet.h"
#include "SearchBox.h"
#include "SearchFixture.h"
#include "Screenshot.h"

#include <QApplication>
#include <QImage>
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
        const auto connection = QObject::connect(Client(), &CQtHttpClient::SigFinished, [&] { ++reports; });
        Type(keyword);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, kWaitMs));
        QObject::disconnect(connection);
    }

    // The window with the box and, below it where it opens, the result list: two
    // windows of their own, put into one picture.
    void Save(const char* name)
    {
        QTableWidget* table = Table();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->isVisible());
        const QPixmap window = m_window->grab();
        const QPixmap list = table->grab();
        const QPoint offset = m_window->mapFromGlobal(table->geometry().topLeft());
        QImage image(qMax(window.width(), offset.x() + list.width()) + 10, offset.y() + list.height() + 10,
                     QImage::Format_ARGB32);
        image.fill(QColor(QStringLiteral("#14181C")));
        QPainter painter(&image);
        painter.drawPixmap(0, 0, window);
        painter.drawPixmap(offset, list);
        painter.end();
        EXPECT_FALSE(KestTest::SaveScreenshot(image, QStringLiteral("plugin"), QLatin1String(name)).isEmpty());
    }
};

TEST_F(SearchScreenshots, OpenResultListAndEmptyState)
{
    m_server.route("POST", "/quote/search", [](const KestTest::HttpRequestRecord& request) {
        if (request.form().value(QStringLiteral("keyword")) == QLatin1String("zz"))
            return KestTest::HttpReply::json(R"({"data": {"list": []}})");
        return KestTest::HttpReply::json(R"({"data": {"list": [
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
    Save("search_result_list");

    MakeBox();
    Darken();
    Search(QStringLiteral("zz"));
    Save("search_empty");
}

} // namespace
