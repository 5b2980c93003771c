#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Takes one message of the single-instance protocol apart as its bytes arrive: a 4-byte
// big-endian length, then that many bytes of UTF-8. It asks for no byte beyond the
// message, and refuses a length above MaxMessageSize before it keeps anything of the body.
class QtLocalPeerReader
{
public:
    static constexpr quint32 MaxMessageSize = 64 * 1024;

    enum class Status
    {
        Incomplete,
        Complete,
        Refused,
    };

    // How many bytes the reader takes next; 0 once the message is complete or refused.
    qint64 bytesWanted() const;

    // Takes at most bytesWanted() of `size` bytes and returns how many it took.
    qint64 feed(const char* data, qint64 size);

    Status status() const { return m_status; }
    // The announced length, once the four length bytes are in.
    quint32 announcedLength() const { return m_length; }
    QByteArray payload() const { return m_payload; }
    QString message() const { return QString::fromUtf8(m_payload); }

private:
    char m_header[4] = {};
    int m_headerFill = 0;
    quint32 m_length = 0;
    QByteArray m_payload;
    Status m_status = Status::Incomplete;
};
