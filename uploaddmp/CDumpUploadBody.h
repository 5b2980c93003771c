#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <functional>

// The multipart form that carries one crash dump: the parts "name" (the dump's file
// name), "visibility" ("0") and "upfile" (the dump, with the whole local path as its
// file name). The dump is read from its file while the network layer asks for the body,
// so a dump of any size costs a few buffers of memory, never its own size.
//
// The boundary is 27 "-" followed by the decimal texts of three drawn numbers (third,
// second, first); it is drawn again while the dump or the texts contain it.
class CDumpUploadBody : public QIODevice
{
    Q_OBJECT
public:
    // A number between 0 and RAND_MAX.
    using Draw = std::function<quint32()>;
    // The operating system's random source.
    static quint32 SystemDraw();

    explicit CDumpUploadBody(QObject* parent = nullptr);
    ~CDumpUploadBody() override;

    // Opens the dump at localPath read-only and lays the form out around it. False when
    // the dump is not a readable regular file or cannot be read through; errorString()
    // then says why.
    bool Open(const QString& localPath, const QString& fileName, const Draw& draw = SystemDraw);

    QByteArray Boundary() const { return m_boundary; }
    // "multipart/form-data; boundary=" followed by the boundary.
    QByteArray ContentType() const;

    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    bool DrawBoundary(const QString& localPath, const QString& fileName, const Draw& draw);
    // True when the dump holds `needle`; false with errorString() set when it cannot be read.
    bool DumpContains(const QByteArray& needle, bool* contains);
    void LayOut(const QString& localPath, const QString& fileName);
    qint64 ReadDump(char* data, qint64 offset, qint64 maxSize);

    QFile m_dump;
    qint64 m_dumpSize = 0;
    qint64 m_dumpPos = 0;  // where m_dump's own position is
    qint64 m_pos = 0;      // position in the whole body
    QByteArray m_boundary;
    QByteArray m_head;
    QByteArray m_tail;
};
