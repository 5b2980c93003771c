#include "FrameReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace VornQtNetworkModule {

namespace {
constexpr std::size_t kLengthSize = kFrameHeaderSize;
} // namespace

FrameReader::FrameReader(quint32 maxFrameSize) : m_maxFrameSize(std::min(maxFrameSize, kHardMaxFrameSize)) {}

char* FrameReader::readSpace(std::size_t wanted, std::size_t* room)
{
    const std::size_t end = m_filling.m_size;
    // An announced frame is read whole rather than through a run of small reads.
    const std::size_t needed = std::max(wanted, m_frameEnd > end ? m_frameEnd - end : 0);
    const std::size_t size = std::max<std::size_t>(needed, 1);
    char* space = m_filling.reserveMore(size);
    // No more than that, though the buffer may have more free: one huge read into a large, cold
    // buffer makes the kernel hand the window back late, and the peer stalls meanwhile.
    *room = size;
    return space;
}

bool FrameReader::commit(std::size_t size)
{
    if (m_failed)
        return false;
    m_filling.m_size += size;
    const char* const bytes = m_filling.m_data.get();
    const std::size_t end = m_filling.m_size;
    std::size_t at = m_complete;
    while (end - at >= kLengthSize) {
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        if (length > m_maxFrameSize) {
            m_failed = true;
            m_error = QStringLiteral("frame of %1 bytes exceeds the limit of %2 bytes").arg(length).arg(m_maxFrameSize);
            m_frameEnd = 0;
            m_complete = at; // the frames before it still count
            return false;
        }
        const std::size_t frameEnd = at + kLengthSize + length;
        if (frameEnd > end) {
            m_frameEnd = frameEnd;
            m_complete = at;
            return true;
        }
        at = frameEnd;
        ++m_frames;
    }
    m_frameEnd = 0;
    m_complete = at;
    return true;
}

void FrameReader::takeFrames(FrameBatch& frames)
{
    const std::size_t pending = pendingBytes();
    frames.clear();
    if (pending != 0)
        std::memcpy(frames.reserveMore(pending), m_filling.m_data.get() + m_complete, pending);
    frames.m_size = pending;
    m_filling.swap(frames);
    frames.m_size = m_complete;
    frames.m_count = m_frames;
    if (m_frameEnd != 0)
        m_frameEnd -= m_complete;
    m_complete = 0;
    m_frames = 0;
}

void FrameReader::reset()
{
    m_filling.clear();
    m_complete = 0;
    m_frames = 0;
    m_frameEnd = 0;
    m_failed = false;
    m_error.clear();
}

} // namespace VornQtNetworkModule
