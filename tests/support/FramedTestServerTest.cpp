/*
 * Exercises a framed test server through a real TCP client, in both directions. Each frame is a
 * four-byte big-endian length followed by the payload. The client writes frames, the server
 * records them and its handler sends answers, and readFrames puts those answers together again on
 * the client's side. The server's wait calls come before the checks on its records, because a
 * client's write returns before the other end has seen the bytes.
 */
#include "FramedTestServer.h"

#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace KestTest;

namespace {

// A deliberately plain client: blocking Qt socket calls, its own reassembly.
QList<QByteArray> readFrames(QTcpSocket& socket, int count)
{
    QList<QByteArray> frames;
    QByteArray buffer;
    while (frames.size() < count) {
        while (buffer.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(buffer.constData());
            // The loop condition has made sure of four bytes, so the subtraction cannot go below
            // zero. A frame that is still incomplete stays in the buffer with its length until
            // more data arrives.
            if (quint32(buffer.size() - 4) < length)
                break;
            frames.append(buffer.mid(4, int(length)));
            buffer.remove(0, 4 + int(length));
        }
        // The count is tested before the wait, so a complete set returns without sitting out the
        // time-out. After a time-out or a close the caller gets fewer frames than asked for.
        if (frames.size() >= count || !socket.waitForReadyRead(10000))
            break;
        buffer += socket.readAll();
    }
    return frames;
}

} // namespace

TEST(FramedTestServer, RecordsClientFramesAndAnswersThroughTheHandler)
{
    FramedTestServer server;
    server.setFrameHandler([&server](int id, const QByteArray& payload) { server.sendFrame("re:" + payload, id); });

    QTcpSocket client;
    client.connectToHost(FramedTestServer::host(), server.port());
    ASSERT_TRUE(client.waitForConnected(10000));
    const QByteArray both = FramedTestServer::frame("one") + FramedTestServer::frame(QByteArray());
    // The first write ends inside the first frame, after its length and the "o" of "one". The rest
    // brings "ne" and the empty frame, so the server has to join and split what it reads.
    client.write(both.left(5));
    client.flush();
    client.waitForBytesWritten(1000);
    ASSERT_TRUE(server.waitForConnections(1));
    client.write(both.mid(5));
    ASSERT_TRUE(server.waitForFrames(2));

    EXPECT_EQ(server.frames(), (QList<QByteArray>{"one", ""}));
    EXPECT_EQ(readFrames(client, 2), (QList<QByteArray>{"re:one", "re:"}));

    server.setSilent(true);
    client.write(FramedTestServer::frame("ignored"));
    ASSERT_TRUE(server.waitForFrames(3));
    // The third frame is known to have arrived by now, so 100 ms without data means that no answer
    // was sent to it.
    EXPECT_FALSE(client.waitForReadyRead(100));
}

TEST(FramedTestServer, RefusesWhileStoppedAndClosesAfterQueuedWrites)
{
    FramedTestServer server;
    const quint16 port = server.port();
    server.stopListening();
    QTcpSocket refused;
    refused.connectToHost(FramedTestServer::host(), port);
    EXPECT_FALSE(refused.waitForConnected(2000));
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);

    ASSERT_TRUE(server.resumeListening());
    EXPECT_EQ(server.port(), port);
    QTcpSocket client;
    client.connectToHost(FramedTestServer::host(), port);
    ASSERT_TRUE(client.waitForConnected(10000));
    ASSERT_TRUE(server.waitForOpenConnections(1));

    server.sendBytewise("abc");
    server.closeConnections();
    EXPECT_EQ(readFrames(client, 1), QList<QByteArray>{"abc"});
    // readFrames may already have noticed the close, and waitForDisconnected returns false on a
    // socket that is unconnected, hence the state test first.
    EXPECT_TRUE(client.state() == QAbstractSocket::UnconnectedState || client.waitForDisconnected(3000));
    EXPECT_TRUE(server.waitForOpenConnections(0));
}
