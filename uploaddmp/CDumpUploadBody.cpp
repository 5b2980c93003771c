#include "CDumpUploadBody.h"

#include <QByteArrayMatcher>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdlib>
#include <cstring>

namespace {

constexpr qint64 kScanChunk = 1 << 20;
// A working source draws a boundary that is in neither the dump nor the texts almost
// always at the first try; this only stops a source that keeps repeating itself.
constexpr int kMaxDraws = 64;

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

QByteArray PartHead(const QByteArray& boundary, const QByteArray& disposition)
{
    return "--" + boundary + kCrLf + disposition + kCrLf + "Content-Transfer-Encoding: 8bit" + kCrLf + kCrLf;
}

// The path goes into a quoted header parameter: a quote or a line break inside it would
// end the parameter or the header early, so those three are percent-encoded as browsers
// do for form file names. Every other character stays.
QString QuotedParameter(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("%22"));
    quoted.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    quoted.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return quoted;
}

} // namespace

quint32 CDumpUploadBody::SystemDraw()
{
    return QRandomGenerator::system()->bounded(quint32(RAND_MAX) + 1u);
}

CDumpUploadBody::CDumpUploadBody(QObject* parent)
    : QIODevice(parent)
{
}

CDumpUploadBody::~CDumpUploadBody() = default;

bool CDumpUploadBody::Open(const QString& localPath, const QString& fileName, const Draw& draw)
{
    close();
    // A pipe or a device would block the reader or never end.
    if (!QFileInfo(localPath).isFile()) {
        setErrorString(QStringLiteral("%1 is not a regular file").arg(localPath));
        return false;
    }
    m_dump.setFileName(localPath);
    if (!m_dump.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setErrorString(m_dump.errorString());
        return false;
    }
    m_dumpSize = m_dump.size();
    if (!DrawBoundary(localPath, fileName, draw)) {
        m_dump.close();
        return false;
    }
    m_dumpPos = -1;  // the scan moved the file: the first read seeks
    LayOut(localPath, fileName);
    m_pos = 0;
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QByteArray CDumpUploadBody::ContentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

bool CDumpUploadBody::isSequential() const
{
    return false;
}

qint64 CDumpUploadBody::size() const
{
    return m_head.size() + m_dumpSize + m_tail.size();
}

bool CDumpUploadBody::seek(qint64 pos)
{
    if (pos < 0 || pos > size() || !QIODevice::seek(pos))
        return false;
    m_pos = pos;
    return true;
}

void CDumpUploadBody::close()
{
    m_dump.close();
    if (isOpen())
        QIODevice::close();
}

qint64 CDumpUploadBody::readData(char* data, qint64 maxSize)
{
    const qint64 headEnd = m_head.size();
    const qint64 dumpEnd = headEnd + m_dumpSize;
    const qint64 end = size();
    qint64 done = 0;
    while (done < maxSize && m_pos < end) {
        const qint64 room = maxSize - done;
        qint64 n = 0;
        if (m_pos < headEnd) {
            n = qMin(room, headEnd - m_pos);
            std::memcpy(data + done, m_head.constData() + m_pos, size_t(n));
        } else if (m_pos < dumpEnd) {
            n = ReadDump(data + done, m_pos - headEnd, qMin(room, dumpEnd - m_pos));
            if (n < 0)
                return done > 0 ? done : -1;
        } else {
            n = qMin(room, end - m_pos);
            std::memcpy(data + done, m_tail.constData() + (m_pos - dumpEnd), size_t(n));
        }
        m_pos += n;
        done += n;
    }
    return done;
}

qint64 CDumpUploadBody::writeData(const char*, qint64)
{
    return -1;
}

bool CDumpUploadBody::DrawBoundary(const QString& localPath, const QString& fileName, const Draw& draw)
{
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        const quint32 first = draw();
        const quint32 second = draw();
        const quint32 third = draw();
        const QByteArray candidate = QByteArray(27, '-') + QByteArray::number(third) + QByteArray::number(second)
                                     + QByteArray::number(first);
        if (fileName.toUtf8().contains(candidate) || localPath.toLatin1().contains(candidate))
            continue;
        bool contains = false;
        if (!DumpContains(candidate, &contains))
            return false;
        if (!contains) {
            m_boundary = candidate;
            return true;
        }
    }
    setErrorString(QStringLiteral("no boundary found that the dump does not contain"));
    return false;
}

bool CDumpUploadBody::DumpContains(const QByteArray& needle, bool* contains)
{
    *contains = false;
    if (!m_dump.seek(0)) {
        setErrorString(m_dump.errorString());
        return false;
    }
    const QByteArrayMatcher matcher(needle);
    const int keep = needle.size() - 1;  // a match may straddle two reads
    QByteArray buffer(int(keep + kScanChunk), Qt::Uninitialized);
    int held = 0;
    qint64 left = m_dumpSize;
    while (left > 0) {
        const qint64 got = m_dump.read(buffer.data() + held, qMin(kScanChunk, left));
        if (got <= 0) {
            setErrorString(got < 0 ? m_dump.errorString() : QStringLiteral("the dump ended before its size"));
            return false;
        }
        left -= got;
        const int filled = held + int(got);
        if (matcher.indexIn(buffer.constData(), filled) >= 0) {
            *contains = true;
            return true;
        }
        held = qMin(keep, filled);
        std::memmove(buffer.data(), buffer.constData() + filled - held, size_t(held));
    }
    return true;
}

void CDumpUploadBody::LayOut(const QString& localPath, const QString& fileName)
{
    m_head = PartHead(m_boundary, QByteArrayLiteral("Content-Disposition: form-data; name=\"name\""));
    m_head += fileName.toUtf8();
    m_head += kCrLf;
    m_head += PartHead(m_boundary, QByteArrayLiteral("Content-Disposition: form-data; name=\"visibility\""));
    m_head += '0';
    m_head += kCrLf;
    // The whole line is Latin-1: characters of the path outside it become "?".
    const QString upfile = QStringLiteral("Content-Disposition: form-data; name=\"upfile\"; filename=\"%1\"")
                               .arg(QuotedParameter(localPath));
    m_head += PartHead(m_boundary, upfile.toLatin1());
    m_tail = kCrLf + "--" + m_boundary + "--" + kCrLf;
}

qint64 CDumpUploadBody::ReadDump(char* data, qint64 offset, qint64 maxSize)
{
    if (offset != m_dumpPos) {
        if (!m_dump.seek(offset)) {
            setErrorString(m_dump.errorString());
            return -1;
        }
        m_dumpPos = offset;
    }
    const qint64 got = m_dump.read(data, maxSize);
    if (got <= 0) {
        // The size in Content-Length is promised: a dump that shrank must fail the upload.
        setErrorString(got < 0 ? m_dump.errorString() : QStringLiteral("the dump became shorter while it was sent"));
        return -1;
    }
    m_dumpPos += got;
    return got;
}
