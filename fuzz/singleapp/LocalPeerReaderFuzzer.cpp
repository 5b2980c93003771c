// Bytes a local peer sends to the running instance, cut into pieces as a socket may
// deliver them. The first input byte picks the piece sizes; the rest is the stream.
// The reader must take exactly one message's bytes, and settle on the announced length
// alone: complete with exactly those bytes, refused above the bound, else still waiting.
#include "QtLocalPeerReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned pieceSeed = data[0];
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const qint64 streamSize = qint64(size) - 1;

    QtLocalPeerReader reader;
    qint64 offered = 0;
    qint64 taken = 0;
    unsigned step = 0;
    while (offered < streamSize && reader.status() == QtLocalPeerReader::Status::Incomplete) {
        const qint64 wanted = reader.bytesWanted();
        if (wanted <= 0 || wanted > qint64(QtLocalPeerReader::MaxMessageSize) + 4)
            std::abort();
        // Piece sizes from 1 up to past what the reader wants, as a socket may hold more.
        const qint64 piece = std::min<qint64>(streamSize - offered, 1 + (pieceSeed * 31 + step++ * 7) % 97);
        const qint64 took = reader.feed(stream + offered, std::min(piece, wanted));
        if (took < 0 || took > std::min(piece, wanted))
            std::abort();
        offered += took;
        taken += took;
        if (took == 0)
            break;
    }

    if (streamSize < 4) {
        if (reader.status() != QtLocalPeerReader::Status::Incomplete || taken != streamSize)
            std::abort();
        return 0;
    }
    const quint32 length = qFromBigEndian<quint32>(stream);
    if (reader.announcedLength() != length)
        std::abort();
    if (length > QtLocalPeerReader::MaxMessageSize) {
        if (reader.status() != QtLocalPeerReader::Status::Refused || taken != 4 || !reader.payload().isEmpty())
            std::abort();
    } else if (streamSize >= 4 + qint64(length)) {
        if (reader.status() != QtLocalPeerReader::Status::Complete || taken != 4 + qint64(length)
            || reader.payload() != QByteArray(stream + 4, int(length)) || reader.bytesWanted() != 0)
            std::abort();
        reader.message();
    } else if (reader.status() != QtLocalPeerReader::Status::Incomplete || taken != streamSize
               || reader.bytesWanted() != 4 + qint64(length) - streamSize) {
        std::abort();
    }
    return 0;
}
