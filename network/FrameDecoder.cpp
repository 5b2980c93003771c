/*
 * Turns arbitrary pieces of a byte stream into whole payloads, with state that survives from one
 * feed() to the next. Both feed() overloads wrap their output in a sink and share feedTo(), which
 * alternates between collecting a header and collecting a payload. A payload that lies whole in
 * the input goes straight to the sink, while one split over several calls is gathered in m_payload
 * first. An oversized length sets a failure that lasts until reset().
 */
#include "FrameDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

namespace VornQtNetworkModule {

// The clamp keeps every accepted length within int, which the QByteArray size casts below depend
// on.
FrameDecoder::FrameDecoder(quint32 maxFrameSize)
    : m_maxFrameSize(std::min(maxFrameSize, kHardMaxFrameSize))
{
}

namespace {

// Where feedTo puts a frame: one that arrived whole in the input, or one it reassembled.
struct VectorSink
{
    std::vector<QByteArray>& frames;
    void whole(const char* payload, quint32 size) { frames.emplace_back(payload, static_cast<int>(size)); }
    void assembled(QByteArray&& payload) { frames.push_back(std::move(payload)); }
};

struct BatchSink
{
    FrameBatch& frames;
    void whole(const char* payload, quint32 size) { frames.append(payload, size); }
    // The batch copies the bytes, so a reassembled payload costs a second copy here, where
    // VectorSink just moves it.
    void assembled(QByteArray&& payload)
    {
        frames.append(payload.constData(), static_cast<std::size_t>(payload.size()));
        payload.clear();
    }
};

} // namespace

bool FrameDecoder::feed(const char* data, std::size_t size, std::vector<QByteArray>& frames)
{
    VectorSink sink{frames};
    return feedTo(data, size, sink);
}

bool FrameDecoder::feed(const char* data, std::size_t size, FrameBatch& frames)
{
    BatchSink sink{frames};
    return feedTo(data, size, sink);
}

template <class Sink>
bool FrameDecoder::feedTo(const char* data, std::size_t size, Sink& sink)
{
    if (m_failed)
        return false;
    while (size > 0) {
        if (!m_inPayload) {
            // A header may itself be split: with 2 bytes held and 10 arriving, only min(4 - 2, 10)
            // = 2 are taken here and 8 remain for the payload.
            const std::size_t take = std::min<std::size_t>(kFrameHeaderSize - m_headerFill, size);
            std::copy(data, data + take, m_header + m_headerFill);
            m_headerFill += static_cast<int>(take);
            data += take;
            size -= take;
            if (m_headerFill < kFrameHeaderSize)
                return true;
            // Cleared before the length is judged, so the next header starts from its first byte
            // and pendingBytes() counts no header twice.
            m_headerFill = 0;
            const quint32 length = qFromBigEndian<quint32>(m_header);
            if (length > m_maxFrameSize) {
                m_failed = true;
                m_error = QStringLiteral("frame of %1 bytes exceeds the limit of %2 bytes")
                              .arg(length)
                              .arg(m_maxFrameSize);
                // Frames completed earlier in this call stay in the sink; the rest of the input is
                // dropped.
                return false;
            }
            // An empty frame also passes here, even with no input left, so the payload state is
            // entered only when at least one byte is missing.
            if (size >= length) {
                // The common case: the whole payload is already here, one copy.
                sink.whole(data, length);
                data += length;
                size -= length;
                continue;
            }
            m_inPayload = true;
            m_expected = length;
            m_payload.clear();
            m_payload.reserve(static_cast<int>(length));
            continue;
        }
        // For an expected 10 bytes with 6 held, 4 are missing; if 7 arrive, 4 finish this frame
        // and 3 go round the loop as the next header.
        const std::size_t missing = m_expected - static_cast<quint32>(m_payload.size());
        const std::size_t take = std::min(missing, size);
        m_payload.append(data, static_cast<int>(take));
        data += take;
        size -= take;
        if (take == missing) {
            sink.assembled(std::move(m_payload));
            // Gives the next frame a fresh array whatever the sink did with the moved one.
            m_payload = QByteArray();
            m_inPayload = false;
        }
    }
    return true;
}

std::size_t FrameDecoder::pendingBytes() const
{
    return m_inPayload ? kFrameHeaderSize + static_cast<std::size_t>(m_payload.size())
                       : static_cast<std::size_t>(m_headerFill);
}

// Drops any partial frame too, so the next byte fed is read as the start of a header. The size
// limit stays.
void FrameDecoder::reset()
{
    m_headerFill = 0;
    m_inPayload = false;
    m_expected = 0;
    m_payload = QByteArray();
    m_failed = false;
    m_error.clear();
}

QByteArray FrameDecoder::encode(const QByteArray& payload)
{
    QByteArray frame(kFrameHeaderSize + payload.size(), Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    std::copy(payload.constBegin(), payload.constEnd(), frame.data() + kFrameHeaderSize);
    return frame;
}

} // namespace VornQtNetworkModule
