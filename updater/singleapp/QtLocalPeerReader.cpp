/*
 * Assembles one length-prefixed message from pieces of any size, with bytesWanted() setting the
 * limit that feed() copies by, so header and body never mix in one step.
 */
#include "QtLocalPeerReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

qint64 QtLocalPeerReader::bytesWanted() const
{
    if (m_status != Status::Incomplete)
        return 0;
    if (m_headerFill < int(sizeof m_header))
        return qint64(sizeof m_header) - m_headerFill;
    return qint64(m_length) - m_payload.size();
}

qint64 QtLocalPeerReader::feed(const char* data, qint64 size)
{
    qint64 taken = 0;
    while (taken < size && m_status == Status::Incomplete) {
        const qint64 step = std::min(size - taken, bytesWanted());
        if (m_headerFill < int(sizeof m_header)) {
            std::memcpy(m_header + m_headerFill, data + taken, size_t(step));
            m_headerFill += int(step);
            taken += step;
            if (m_headerFill < int(sizeof m_header))
                break;
            // Bytes 00 00 01 00 give 256 whatever the host's byte order; the length is read only
            // once all four are in.
            m_length = qFromBigEndian<quint32>(m_header);
            if (m_length > MaxMessageSize) {
                m_status = Status::Refused;
                break;
            }
            m_payload.reserve(int(m_length));
        } else {
            m_payload.append(data + taken, int(step));
            taken += step;
        }
        // This runs right after the header too, so a length of 0 completes without a body byte.
        if (m_payload.size() == qint64(m_length))
            m_status = Status::Complete;
    }
    return taken;
}
