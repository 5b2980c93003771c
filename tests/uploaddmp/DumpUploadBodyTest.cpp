/*
 * Exercises the multipart body first as a plain readable device, then inside a real upload. The
 * direct tests open it on a dump with scripted numbers, which makes the boundary predictable, and
 * read it to its end or to a failure. The last test posts a sparse gibibyte file to the fixture's
 * server while a timer samples this process's memory.
 */
#include "UploadFixture.h"

#include "CDumpUploadBody.h"
#include "WarnWindow.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>

using namespace KestTest;

namespace {

// Hands out the given numbers in order.
CDumpUploadBody::Draw Scripted(std::deque<quint32> numbers)
{
    // The queue sits behind a shared pointer so that copies of the returned function draw from one
    // sequence instead of each starting over. Once it is empty, every further draw gives 0.
    auto shared = std::make_shared<std::deque<quint32>>(std::move(numbers));
    return [shared] {
        const quint32 n = shared->empty() ? 0 : shared->front();
        if (!shared->empty())
            shared->pop_front();
        return n;
    };
}

QByteArray ReadInChunks(CDumpUploadBody& body, qint64 chunk)
{
    // Stops at the end (0) and at an error (-1) alike, so callers must compare the result with
    // what they expect.
    QByteArray all;
    QByteArray buffer(int(chunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = body.read(buffer.data(), chunk);
        if (got <= 0)
            break;
        all.append(buffer.constData(), int(got));
    }
    return all;
}

} // namespace

TEST_F(UploadFixture, BoundaryIsDrawnAgainWhileTheDumpHoldsIt)
{
    // Drawn first, second, third: the boundary spells them third, second, first.
    const QByteArray taken = QByteArray(27, '-') + "321";
    const QString path = WriteDump(QStringLiteral("app.dmp"), "head\r\n--" + taken + "\r\ntail");

    CDumpUploadBody body;
    // Draws 1, 2, 3 spell "321", which the dump contains, so that boundary is dropped; 40, 50, 60
    // then spell "605040".
    ASSERT_TRUE(body.Open(path, QStringLiteral("app.dmp"), Scripted({1, 2, 3, 40, 50, 60})));
    EXPECT_EQ(body.Boundary(), QByteArray(27, '-') + "605040");
    EXPECT_EQ(body.ContentType(), "multipart/form-data; boundary=" + body.Boundary());
}

TEST_F(UploadFixture, BodyReadsTheSameInAnyChunkSizeAndAfterAReset)
{
    QByteArray dump(300000, Qt::Uninitialized);
    // The shifted index alters the pattern every 128 bytes. Without it the bytes would repeat
    // every 256, and a read from an offset wrong by such a step would go unnoticed.
    for (int i = 0; i < dump.size(); ++i)
        dump[i] = char((i * 131) ^ (i >> 7));
    const QString path = WriteDump(QStringLiteral("big.dmp"), dump);

    CDumpUploadBody body;
    ASSERT_TRUE(body.Open(path, QStringLiteral("big.dmp"), Scripted({7, 8, 9})));
    const QByteArray whole = ReadInChunks(body, 1 << 20);
    ASSERT_EQ(whole.size(), body.size());
    const int at = whole.indexOf(dump);
    ASSERT_GT(at, 0);
    EXPECT_EQ(whole.mid(at + dump.size()), "\r\n--" + body.Boundary() + "--\r\n");

    // The network layer starts over after a redirect or a retry.
    for (qint64 chunk : {1, 7, 4096, 65537}) {
        // Single bytes stop at every seam between form text and dump; 65537 is one more than a
        // power of two, so its reads drift across round block limits.
        SCOPED_TRACE(chunk);
        ASSERT_TRUE(body.reset());
        EXPECT_EQ(ReadInChunks(body, chunk), whole);
    }
    // Five bytes into the dump, so the seek has to land inside the file and not in the form text
    // before it.
    ASSERT_TRUE(body.seek(at + 5));
    EXPECT_EQ(ReadInChunks(body, 333), whole.mid(at + 5));
}

TEST_F(UploadFixture, ADumpThatShrinksWhileSentFailsTheBody)
{
    const QString path = WriteDump(QStringLiteral("app.dmp"), QByteArray(100000, 'x'));
    CDumpUploadBody body;
    ASSERT_TRUE(body.Open(path, QStringLiteral("app.dmp"), Scripted({1, 2, 3})));
    ASSERT_TRUE(QFile::resize(path, 10));
    // A short body would break the promised Content-Length: the read fails instead.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    qint64 got = 0;
    while ((got = body.read(buffer.data(), buffer.size())) > 0)
        total += got;
    // The loop also ends on 0, so the last value is what tells a failed read from a normal end.
    EXPECT_EQ(got, -1);
    EXPECT_LT(total, body.size());
}

TEST_F(UploadFixture, AGibibyteDumpIsStreamedInLittleMemory)
{
    m_server.setBodyKeepLimit(1 << 20);
    // Warm up the network stack so that the baseline holds its buffers already.
    WriteInfo(WriteDump(QStringLiteral("small.dmp"), "MDMP").toUtf8());
    {
        auto window = StartWindow();
        ASSERT_TRUE(WaitForUpload());
    }
    // WaitForUpload takes any recorded request as the upload, so the small one has to go first.
    m_server.clearRequests();

    const qint64 dumpSize = qint64(1) << 30;
    const QString path = m_dir.filePath(QStringLiteral("huge.dmp"));
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(dumpSize));
    }
    WriteInfo(path.toUtf8());

    const qint64 baseline = ResidentBytes();
    qint64 peak = baseline;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak, ResidentBytes()); });
    sampler.start(10);
    auto window = StartWindow();
    // The sampler fires only while an event loop runs, so memory taken while the window was being
    // built is sampled by hand.
    peak = std::max(peak, ResidentBytes());
    ASSERT_TRUE(WaitForUpload());
    sampler.stop();

    const HttpRequestRecord request = m_server.lastRequest();
    EXPECT_EQ(request.header("content-length").toLongLong(), request.bodySize);
    EXPECT_GT(request.bodySize, dumpSize);
    EXPECT_LT(request.bodySize, dumpSize + 1024);
    EXPECT_FALSE(Logged("Dump upload is err="));
    RecordProperty("residentGrowthKiB", int((peak - baseline) >> 10));
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in quarantine (256 MiB by default), so resident
    // memory says nothing about streaming there; the body checks above still hold.
    GTEST_SKIP() << "memory bound not checked under AddressSanitizer";
#endif
    // 64 MiB is a sixteenth of the dump, so a body loaded whole would go far beyond it.
    EXPECT_LT(peak - baseline, qint64(64) << 20) << "baseline " << baseline << ", peak " << peak;
}
