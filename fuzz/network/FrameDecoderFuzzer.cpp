// The frame reassembler takes bytes straight from the peer. Input: one byte choosing the
// size limit, one byte seeding how the rest is cut into reads, then the stream itself.
// Whatever the cutting, the frames and the verdict must be those of a single read, for the
// reassembler and for the reader that the socket fills in place.
//
// The limit is a power of two up to a few times the stream's size. It only matters
// against the lengths the stream announces, and the decoder reserves an announced payload
// whole: limits of megabytes made every unfinished frame cost megabytes of sanitizer
// bookkeeping, for no path that a smaller limit does not reach.
#include "FrameDecoder.h"
#include "FrameReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using VornQtNetworkModule::FrameDecoder;

namespace {

unsigned BitWidth(std::size_t value)
{
    unsigned bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const char* stream = reinterpret_cast<const char*>(data + 2);
    const std::size_t length = size - 2;
    const quint32 limit = 1u << (data[0] % std::min(BitWidth(length) + 2, 25u));
    std::uint32_t cutter = data[1] | 1u;

    FrameDecoder whole(limit);
    std::vector<QByteArray> expected;
    const bool wholeOk = whole.feed(stream, length, expected);

    FrameDecoder pieces(limit);
    std::vector<QByteArray> got;
    bool piecesOk = true;
    for (std::size_t at = 0; at < length && piecesOk;) {
        cutter = cutter * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(length - at, 1 + (cutter >> 16) % 64);
        piecesOk = pieces.feed(stream + at, piece, got);
        at += piece;
    }

    std::size_t consumed = 0;
    for (const QByteArray& frame : expected) {
        if (quint32(frame.size()) > limit)
            std::abort();
        consumed += 4 + std::size_t(frame.size());
    }
    if (wholeOk != piecesOk || got != expected)
        std::abort();
    if (wholeOk && consumed + whole.pendingBytes() != length)
        std::abort();
    if (!wholeOk && whole.errorString().isEmpty())
        std::abort();

    // The batch the socket reader fills holds the same frames and gives the same verdict.
    FrameDecoder batched(limit);
    VornQtNetworkModule::FrameBatch batch;
    if (batched.feed(stream, length, batch) != wholeOk || batch.count() != expected.size())
        std::abort();
    std::size_t index = 0;
    batch.forEach([&](const char* payload, std::size_t size) {
        if (expected[index++] != QByteArray(payload, int(size)))
            std::abort();
        return true;
    });

    // The reader the socket fills in place: same frames, same verdict, for the same cutting.
    VornQtNetworkModule::FrameReader reader(limit);
    VornQtNetworkModule::FrameBatch handedOver;
    std::vector<QByteArray> read;
    bool readerOk = true;
    cutter = data[1] | 1u;
    const auto handOver = [&] {
        reader.takeFrames(handedOver);
        handedOver.forEach([&](const char* payload, std::size_t size) {
            read.emplace_back(payload, int(size));
            return true;
        });
    };
    for (std::size_t at = 0; at < length && readerOk;) {
        cutter = cutter * 1103515245u + 12345u;
        std::size_t room = 0;
        char* space = reader.readSpace(1, &room);
        const std::size_t piece = std::min<std::size_t>({length - at, 1 + (cutter >> 16) % 64, room});
        std::memcpy(space, stream + at, piece);
        readerOk = reader.commit(piece);
        at += piece;
        if (cutter & 0x100u)
            handOver();
    }
    handOver();
    if (readerOk != wholeOk || read != expected)
        std::abort();
    if (readerOk && reader.pendingBytes() != whole.pendingBytes())
        std::abort();
    return 0;
}
