/*
 * Checks the reader that lends out its own buffer, so that a socket can read straight into it. The
 * order of calls is readSpace for room, a write into that room, commit with the number of bytes
 * written, and takeFrames for the whole frames found so far. Reads plays the socket loop around
 * these calls and collects the payloads. The tests vary the size of the reads and the moments of
 * handing over, then check the room given for a large frame and the refusal of a length above the
 * limit.
 */
#include "FrameDecoder.h"
#include "FrameReader.h"
#include "FrameTestCases.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using VornQtNetworkModule::FrameBatch;
using VornQtNetworkModule::FrameDecoder;
using VornQtNetworkModule::FrameReader;

namespace {

// The 5000-byte payload is longer than all but the largest read size used below, so it has to be
// put together from several reads.
const QList<QByteArray> kPayloads = {"first", QByteArray(), QByteArray(300, 'x'), QByteArray("\0\1\2\3", 4),
                                     QByteArray(5000, 'y'), "last"};

QByteArray stream(const QList<QByteArray>& payloads = kPayloads)
{
    QByteArray bytes;
    for (const QByteArray& payload : payloads)
        bytes += FrameDecoder::encode(payload);
    return bytes;
}


// Feeds the bytes as socket reads of at most `piece` bytes each (a read never gets more
// than the room it is given), handing the frames on after every read when asked to.
struct Reads
{
    // Frames pass from the reader into handedOver, and from there their payloads are added to
    // frames, which grows over all hand-overs.
    FrameReader reader;
    QList<QByteArray> frames;
    FrameBatch handedOver;

    explicit Reads(quint32 limit = VornQtNetworkModule::kDefaultMaxFrameSize) : reader(limit) {}

    bool feed(const QByteArray& bytes, int piece, bool handOverEachRead)
    {
        for (int at = 0; at < bytes.size();) {
            std::size_t room = 0;
            // 16 is the least room asked for; the reader may offer more, and room tells how much.
            char* space = reader.readSpace(16, &room);
            EXPECT_GE(room, 16u);
            const int size = std::min({bytes.size() - at, piece, int(room)});
            std::memcpy(space, bytes.constData() + at, std::size_t(size));
            at += size;
            // A refused commit ends the feed without a hand-over. Frames found before it stay in
            // the reader until the test calls handOver itself.
            if (!reader.commit(std::size_t(size)))
                return false;
            if (handOverEachRead)
                handOver();
        }
        return true;
    }
    void handOver()
    {
        reader.takeFrames(handedOver);
        frames += toList(handedOver);
        // Emptied so that the next hand-over does not add the same payloads to frames again.
        handedOver.clear();
    }
};

} // namespace

TEST(FrameReader, AnyCuttingOfTheStreamGivesTheSameFrames)
{
    const QByteArray bytes = stream();
    // With false, no frame is taken until the whole stream is in, so the reader must hold finished
    // frames across many reads.
    for (const bool eachRead : {true, false}) {
        // Sizes 1, 3, 4 and 5 end reads inside, at and just past the four-byte length; 1 << 20
        // exceeds the whole stream of 5337 bytes, leaving the room offered as the limit.
        for (const int piece : {1, 3, 4, 5, 17, 301, 4096, 1 << 20}) {
            Reads reads;
            ASSERT_TRUE(reads.feed(bytes, piece, eachRead));
            reads.handOver();
            EXPECT_EQ(reads.frames, kPayloads) << "reads of " << piece << (eachRead ? ", handed on each" : "");
            EXPECT_EQ(reads.reader.pendingBytes(), 0u);
            EXPECT_EQ(reads.reader.frameBytes(), 0u);
        }
    }

    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        Reads reads;
        for (int at = 0; at < bytes.size();) {
            const int piece = std::min<int>(bytes.size() - at, std::uniform_int_distribution<int>(1, 700)(random));
            ASSERT_TRUE(reads.feed(bytes.mid(at, piece), piece, false));
            // Taking the frames at random moments makes hand-overs fall while a later frame is
            // still incomplete.
            if (random() % 2)
                reads.handOver();
            at += piece;
        }
        reads.handOver();
        EXPECT_EQ(reads.frames, kPayloads);
    }
}

TEST(FrameReader, AnnouncedFrameGetsRoomForAllOfIt)
{
    FrameReader reader;
    const QByteArray big = FrameDecoder::encode(QByteArray(300000, 'b'));
    std::size_t room = 0;
    // Ten bytes are the length and the first six bytes of payload, enough for the reader to know
    // the size of the frame.
    std::memcpy(reader.readSpace(16, &room), big.constData(), 10);
    ASSERT_TRUE(reader.commit(10));
    EXPECT_EQ(reader.pendingBytes(), 10u);
    char* space = reader.readSpace(16, &room);
    // The frame is 300004 bytes with its length, so 299994 are still to come although only 16 were
    // asked for.
    EXPECT_GE(room, std::size_t(big.size() - 10)) << "the rest is read in one go";
    std::memcpy(space, big.constData() + 10, std::size_t(big.size() - 10));
    ASSERT_TRUE(reader.commit(std::size_t(big.size() - 10)));
    EXPECT_EQ(reader.frameBytes(), std::size_t(big.size()));
    FrameBatch frames;
    reader.takeFrames(frames);
    EXPECT_EQ(toList(frames), QList<QByteArray>{QByteArray(300000, 'b')});
}

TEST(FrameReader, RefusesLengthsAboveTheLimitAndKeepsTheFramesBefore)
{
    for (const OversizedFrameCase& c : kOversizedFrameCases) {
        Reads reads(c.limit);
        QByteArray bad(4, Qt::Uninitialized);
        qToBigEndian<quint32>(c.announced, bad.data());
        const QByteArray bytes = FrameDecoder::encode("ok") + bad + QByteArray(int(std::min<quint32>(c.announced, 64)), 'p');
        EXPECT_EQ(reads.feed(bytes, bytes.size(), false), c.accepted) << c.announced;
        reads.handOver();
        // value(0) gives an empty array when nothing was handed on, so a missing frame fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(reads.frames.value(0), "ok") << "frames before the bad length are handed on";
        if (c.accepted)
            continue;
        EXPECT_TRUE(reads.reader.hasFailed());
        EXPECT_TRUE(reads.reader.errorString().contains(QString::number(c.announced)));
        // Nothing more is taken until the stream starts afresh.
        EXPECT_FALSE(reads.feed(FrameDecoder::encode("after"), 100, true));
        // reset lifts the failure; the list is emptied as well because it still holds "ok".
        reads.reader.reset();
        reads.frames.clear();
        ASSERT_TRUE(reads.feed(FrameDecoder::encode("after"), 100, true));
        EXPECT_EQ(reads.frames, QList<QByteArray>{"after"});
    }
}
