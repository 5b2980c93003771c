/*
 * Checks how a byte stream is cut back into frames, each a four-byte big-endian length followed by
 * that many bytes of payload. The helpers here put the reference stream together by hand, so
 * encode and feed are not merely tested against each other. The tests feed that stream in varying
 * pieces and compare the frames gathered, then look at what is held back for an unfinished frame
 * and at how a length above the limit ends decoding.
 */
#include "FrameDecoder.h"
#include "FrameTestCases.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

using VornQtNetworkModule::FrameDecoder;

namespace {

QByteArray header(quint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

// The 300 bytes need two bytes of length (0x012C), and the explicit 4 keeps the zero bytes inside
// the fourth payload, which would otherwise end at its first one.
const QList<QByteArray> kPayloads = {"first", QByteArray(), QByteArray(300, 'x'), QByteArray("\0\1\2\3", 4), "last"};

QByteArray stream()
{
    QByteArray bytes;
    for (const QByteArray& payload : kPayloads)
        bytes += header(quint32(payload.size())) + payload;
    return bytes;
}

QList<QByteArray> toList(const std::vector<QByteArray>& frames)
{
    return QList<QByteArray>(frames.begin(), frames.end());
}

} // namespace

TEST(FrameDecoder, EncodeWritesBigEndianLength)
{
    // The size 7 counts the zero bytes of the length. Below, 0x0102 has two different bytes, so a
    // swapped order would show.
    EXPECT_EQ(FrameDecoder::encode("abc"), QByteArray("\0\0\0\3abc", 7));
    EXPECT_EQ(FrameDecoder::encode(QByteArray(0x0102, 'z')).left(4), QByteArray("\0\0\1\2", 4));
}

TEST(FrameDecoder, AnyCuttingOfTheStreamGivesTheSameFrames)
{
    const QByteArray bytes = stream();
    // The stream is 313 bytes of payload and 20 of lengths, so the cut runs from 0 to 333. Both
    // ends are included and make one of the two feeds empty.
    for (int cut = 0; cut <= bytes.size(); ++cut) {
        FrameDecoder decoder;
        std::vector<QByteArray> frames;
        ASSERT_TRUE(decoder.feed(bytes.constData(), size_t(cut), frames));
        ASSERT_TRUE(decoder.feed(bytes.constData() + cut, size_t(bytes.size() - cut), frames));
        EXPECT_EQ(toList(frames), kPayloads) << "cut at " << cut;
        EXPECT_EQ(decoder.pendingBytes(), 0u);

        // The batch the socket reader fills holds the same frames.
        FrameDecoder batchDecoder;
        VornQtNetworkModule::FrameBatch batch;
        ASSERT_TRUE(batchDecoder.feed(bytes.constData(), size_t(cut), batch));
        ASSERT_TRUE(batchDecoder.feed(bytes.constData() + cut, size_t(bytes.size() - cut), batch));
        EXPECT_EQ(toList(batch), kPayloads) << "cut at " << cut;
    }

    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        FrameDecoder decoder;
        std::vector<QByteArray> frames;
        for (int at = 0; at < bytes.size();) {
            // With at most 40 bytes a piece, the 300-byte payload is spread over at least eight
            // feeds.
            const int piece = std::min<int>(bytes.size() - at, std::uniform_int_distribution<int>(1, 40)(random));
            ASSERT_TRUE(decoder.feed(bytes.constData() + at, size_t(piece), frames));
            at += piece;
        }
        EXPECT_EQ(toList(frames), kPayloads);
    }
}

TEST(FrameDecoder, KeepsAnUnfinishedFrameBack)
{
    FrameDecoder decoder;
    std::vector<QByteArray> frames;
    const QByteArray partial = header(10) + "abc";
    ASSERT_TRUE(decoder.feed(partial.constData(), size_t(partial.size()), frames));
    EXPECT_TRUE(frames.empty());
    // Four bytes of length and the three of "abc": the length counts as pending until its frame is
    // whole.
    EXPECT_EQ(decoder.pendingBytes(), 7u);
    decoder.reset();
    EXPECT_EQ(decoder.pendingBytes(), 0u);
    // Had reset kept the old length of 10, these bytes would be taken as the rest of that frame.
    const QByteArray whole = FrameDecoder::encode("fresh");
    ASSERT_TRUE(decoder.feed(whole.constData(), size_t(whole.size()), frames));
    EXPECT_EQ(toList(frames), QList<QByteArray>{"fresh"});
}

TEST(FrameDecoder, RefusesLengthsAboveTheLimit)
{
    for (const OversizedFrameCase& c : kOversizedFrameCases) {
        FrameDecoder decoder(c.limit);
        std::vector<QByteArray> frames;
        const QByteArray before = FrameDecoder::encode("ok");
        // The body is capped at 64 bytes because an announced length may be near 4 GiB. For the
        // accepted case, 16 bytes are the whole frame.
        const QByteArray bytes = before + header(c.announced) + QByteArray(int(std::min<quint32>(c.announced, 64)), 'p');
        const bool intact = decoder.feed(bytes.constData(), size_t(bytes.size()), frames);
        EXPECT_EQ(intact, c.accepted) << c.announced;
        EXPECT_EQ(frames.front(), "ok") << "frames before the bad header are kept";
        if (c.accepted)
            continue;
        EXPECT_TRUE(decoder.hasFailed());
        EXPECT_TRUE(decoder.errorString().contains(QString::number(c.announced))) << qPrintable(decoder.errorString());
        EXPECT_TRUE(decoder.errorString().contains(QString::number(c.limit)));
        // Nothing more is taken until the stream starts afresh.
        const QByteArray more = FrameDecoder::encode("after");
        EXPECT_FALSE(decoder.feed(more.constData(), size_t(more.size()), frames));
        EXPECT_EQ(frames.size(), 1u);
    }
}
