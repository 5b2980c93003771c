/*
 * Runs the clear-cache dialog against a live data center and judges the result by two things: how
 * many requests a local history server has seen, and which inode holds the cache file. The fixture
 * points the cache, home and address configuration into a temporary folder and at local servers
 * before the quote API starts. Each page request then waits for the data center's signal, whether
 * the page came from the cache or the network. Only the server's request count tells those two
 * sources apart.
 */
#include "AddressCfg.h"
#include "CClearCacheDialog.h"
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CQuoteCenterAPI.h"
#include "HttpTestServer.h"
#include "QuoteTestServer.h"
#include "VornQtQuoteDataCenter.h"

#include "quote/service.pb.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

constexpr qint64 kBarTime = 1514856600; // 2018-01-02 09:30 in Hong Kong

// One K-line page as the history service answers it.
HttpReply KLinePage(const HttpRequestRecord&)
{
    quote::ResponseKline body;
    auto* bar = body.add_klinedata();
    // Integer division drops the time of day: 1514856600 / 86400 is 17533, and 17533 * 86400 is
    // 1514851200, midnight UTC of the same date.
    bar->set_tradingday(kBarTime / 86400 * 86400);
    bar->set_time(kBarTime);
    bar->set_close(321.5);
    body.set_result(quote::ErrServiceOK);
    HttpReply reply;
    reply.body = QByteArray::fromStdString(body.SerializeAsString());
    return reply;
}

void WriteConfig(const char* name, const QJsonObject& root)
{
    QFile file(CPathMgr::ConfigFilePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    file.write(QJsonDocument(root).toJson());
}

class ClearCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Set before the quote API starts, so that the cache lands below m_dir, where CacheFile()
        // looks for it.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
        WriteConfig("addresscfg.json",
                    {{"quotecenter", QJsonObject{{"api", QJsonObject{{"sockethost", KestTest::QuoteTestServer::host()},
                                                                     {"socketport", QString::number(m_quotes.port())}}}}}});
        // Must follow WriteConfig: the port of the local quote server is known only at run time
        // and reaches the address configuration through that file.
        AddressCfg::GetInstance()->Reload();
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(
            QByteArray(R"({"historyHost": ")") + m_history.baseUrl().toUtf8() + R"(", "httpTimeoutMs": 10000})"));
        m_history.route("GET", "/v1/http", &KLinePage);
        GetQuoteAPI()->Init();
        m_center = GetQuoteAPI()->GetQuoteDataCenter();
        ASSERT_NE(m_center, nullptr);
        // With m_context as receiver the connection ends with the fixture, and a signal from
        // another thread is queued to this one, so m_pages changes only on the test's thread.
        QObject::connect(m_center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine, &m_context,
                         [this](auto, auto) { ++m_pages; });
    }

    // Asks for the newest page and waits for it; the number of requests the service saw.
    int RequestPage()
    {
        // Read before the request goes out, so that an answer arriving at once still counts as
        // new.
        const int before = m_pages;
        m_center->GetHistoryKLine("HKSE", "00700", Tavrel::DataModule::Quote::Min1, 0, kBarTime, -100, VornQtQuoteTypeHistory, "KLINE");
        // Waits longer than the 10000 ms HTTP time-out configured in SetUp. An EXPECT, because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_pages > before; }, 15000));
        // The count is a running total, not one per call: an unchanged number means that the page
        // came from the cache.
        return m_history.requestCount();
    }

    QString CacheFile() const
    {
        QDirIterator files(m_dir.filePath(QStringLiteral("cache")), {QStringLiteral("VornMarket.vorn")}, QDir::Files,
                           QDirIterator::Subdirectories);
        return files.hasNext() ? files.next() : QString();
    }

    static ino_t Inode(const QString& path)
    {
        // A failed stat gives 0, which would also differ from a real inode, so the test asserts
        // that the file exists before it compares.
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }

    // Declared first and so destroyed last: the folder is removed after the servers are gone.
    QTemporaryDir m_dir;
    KestTest::QuoteTestServer m_quotes;
    KestTest::HttpTestServer m_history;
    VornQtQuoteDataCenter* m_center = nullptr;
    QObject m_context;
    int m_pages = 0;
};

// The cache is dropped from under the running data center: the next page comes over the
// network again and is kept in a new file. Closing the dialog another way keeps the cache.
TEST_F(ClearCacheTest, SureDropsTheCacheOfTheRunningDataCenterAndCloseKeepsIt)
{
    ASSERT_EQ(RequestPage(), 1);
    const QString file = CacheFile();
    ASSERT_FALSE(file.isEmpty());
    // Held open, the old file keeps its inode: a new file cannot get the same number.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const ino_t first = Inode(file);
    ASSERT_EQ(RequestPage(), 1) << "the second page comes from the cache";

    {
        CClearCacheDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("清除本地缓存"));
        dialog.show();
        dialog.CloseParent(); // the title bar's close button
    }
    EXPECT_EQ(RequestPage(), 1) << "closing without sure keeps the cache";

    {
        CClearCacheDialog dialog;
        dialog.show();
        QPushButton* sure = dialog.findChild<QPushButton*>(QStringLiteral("sureBtn"));
        ASSERT_NE(sure, nullptr);
        EXPECT_EQ(sure->text(), QStringLiteral("确定"));
        sure->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(RequestPage(), 2) << "after clearing, the page comes over the network";
    ASSERT_EQ(CacheFile(), file);
    EXPECT_NE(Inode(file), first) << "kept in a new file";
    // Asks through the open handle, since the path now names the new file; a link count of 0 means
    // that no name leads to the old one.
    struct stat st {};
    ASSERT_EQ(::fstat(old.handle(), &st), 0);
    EXPECT_EQ(st.st_nlink, 0u) << "the old file is gone";
    EXPECT_EQ(RequestPage(), 2) << "and cached again";
}

} // namespace
