#pragma once

#include "FrameBatch.h"
#include "vornqtnetworkmodule_export.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <limits>
#include <vector>

namespace VornQtNetworkModule {

// Frames are a 4-byte big-endian payload length followed by the payload.
constexpr int kFrameHeaderSize = 4;
constexpr quint32 kDefaultMaxFrameSize = 16u * 1024u * 1024u;
// A frame is handed on as a QByteArray, which cannot hold more than this.
constexpr quint32 kHardMaxFrameSize = static_cast<quint32>(std::numeric_limits<int>::max()) - 64;

// Cuts a byte stream into whole frames, whatever the sizes of the pieces it arrives in.
// The length comes from an unchecked peer, so anything above the limit is refused before
// a single byte of it is buffered.
class VORNQTNETWORKMODULE_EXPORT FrameDecoder
{
public:
    explicit FrameDecoder(quint32 maxFrameSize = kDefaultMaxFrameSize);

    // Appends every frame completed by these bytes to frames (payload only). Returns false
    // once a header announces more than the limit; the decoder then takes no more input
    // until reset(), and errorString() says why.
    bool feed(const char* data, std::size_t size, std::vector<QByteArray>& frames);
    // The same, appending the frames to a batch.
    bool feed(const char* data, std::size_t size, FrameBatch& frames);

    bool hasFailed() const { return m_failed; }
    QString errorString() const { return m_error; }
    // Bytes of an unfinished frame (header included) held back so far.
    std::size_t pendingBytes() const;
    void reset();

    // The bytes of one frame on the wire.
    static QByteArray encode(const QByteArray& payload);

private:
    template <class Sink>
    bool feedTo(const char* data, std::size_t size, Sink& sink);

    quint32 m_maxFrameSize;
    unsigned char m_header[kFrameHeaderSize] = {};
    int m_headerFill = 0;
    bool m_inPayload = false;
    quint32 m_expected = 0;
    QByteArray m_payload;
    bool m_failed = false;
    QString m_error;
};

} // namespace VornQtNetworkModule
