#pragma once

#include "FrameBatch.h"
#include "FrameDecoder.h"
#include "vornqtnetworkmodule_export.h"

#include <QString>

#include <cstddef>

namespace VornQtNetworkModule {

// Cuts a byte stream into frames without copying them: reads land in the free space of the
// batch being filled, only the lengths are looked at, and takeFrames() hands the whole
// frames on with the buffer they were read into. Only an unfinished frame at the end is
// moved, once, into the next buffer. As with FrameDecoder, a length above the limit is
// refused before a byte of its payload is buffered.
class VORNQTNETWORKMODULE_EXPORT FrameReader
{
public:
    explicit FrameReader(quint32 maxFrameSize = kDefaultMaxFrameSize);

    // Where the next read goes and how much it should take: `wanted` bytes, or all of an
    // unfinished frame whose length is known when that is more.
    char* readSpace(std::size_t wanted, std::size_t* room);
    // Takes `size` bytes just read into readSpace(). False once a length is over the limit;
    // the reader then takes no more input until reset(), and errorString() says why.
    bool commit(std::size_t size);

    bool hasFailed() const { return m_failed; }
    QString errorString() const { return m_error; }
    // Bytes of the whole frames not yet taken, lengths included.
    std::size_t frameBytes() const { return m_complete; }
    // Bytes of an unfinished frame (length included) held back so far.
    std::size_t pendingBytes() const { return m_filling.m_size - m_complete; }

    // Moves the whole frames read so far into `frames`, whose content is dropped and whose
    // buffer the reader goes on filling.
    void takeFrames(FrameBatch& frames);
    // Forgets everything read; the buffer is kept.
    void reset();

private:
    quint32 m_maxFrameSize;
    FrameBatch m_filling;
    // m_filling holds m_frames whole frames in its first m_complete bytes.
    std::size_t m_complete = 0;
    std::size_t m_frames = 0;
    // Where the unfinished frame ends, once its length has arrived; otherwise 0.
    std::size_t m_frameEnd = 0;
    bool m_failed = false;
    QString m_error;
};

} // namespace VornQtNetworkModule
