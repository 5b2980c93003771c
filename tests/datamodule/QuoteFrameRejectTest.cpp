// Frames a server (or an attacker in its place) may send that must be refused with a
// clear result: no envelope, no crash.
#include "QuoteFrameTestUtil.h"

#include "ProtocRunner.h"
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleCommonFrame.h"

#include <gtest/gtest.h>

using namespace Tavrel::DataModule::Common;
using namespace QuoteFrameTestUtil;
using Status = VexaDataModuleCommonEnvelope::Status;

namespace {

// What Decode is expected to print on standard output when an envelope does not parse. The line
// break belongs to the compared text.
const char kFailureLine[] = "数据接口解析失败！\n";

// One refused input. The frame is used unless envelopeText is set, in which case it is built from
// that text and the frame member stays empty.
struct RejectCase
{
    const char* name;
    QByteArray frame;       // used as given
    const char* envelopeText; // or: protoc encodes this envelope (required fields may be missing) and it is framed
    Status status;
    // Only searched for within the error text, so the wording around it may change.
    const char* errorPart;
};

} // namespace

// Each status stands for one stage: fewer than 4 bytes, a length of zero, a length beyond the
// bytes that follow, and an envelope that does not parse or lacks a required field.
TEST(QuoteFrameReject, BadFramesAreRefusedWithAClearResult)
{
    // A complete 12-byte frame. Cut to 11 bytes it still announces 8 envelope bytes while only 7
    // follow.
    const QByteArray heartbeat = QByteArray::fromHex("000000080a04080248091200");
    // A zero length is refused even when bytes follow it. The all-ones length guards the size
    // check: adding the 4 prefix bytes in 32 bits would wrap to 3 and let the frame pass as
    // complete. In 00000003 0a0408 the frame itself is complete, but the head claims 4 bytes and
    // has one. The last rows expect the error to name the path of the missing field.
    const RejectCase cases[] = {
        {"no bytes", QByteArray(), nullptr, Status::TooShort, "0 bytes"},
        {"three bytes", QByteArray::fromHex("000008"), nullptr, Status::TooShort, "3 bytes"},
        {"zero length", QByteArray::fromHex("00000000"), nullptr, Status::EmptyEnvelope, "empty envelope"},
        {"zero length before an envelope", QByteArray::fromHex("000000000a0408024809"), nullptr,
         Status::EmptyEnvelope, "empty envelope"},
        {"length 100 with 20 bytes behind", QByteArray::fromHex("00000064") + QByteArray(20, '\x08'), nullptr,
         Status::Truncated, "100 envelope bytes but 20 follow"},
        {"all-ones length", QByteArray::fromHex("ffffffff0a0408024809"), nullptr, Status::Truncated,
         "4294967295 envelope bytes but 6 follow"},
        {"heartbeat cut by one byte", heartbeat.left(11), nullptr, Status::Truncated,
         "8 envelope bytes but 7 follow"},
        {"garbage envelope", QByteArray::fromHex("00000004ffffffff"), nullptr, Status::BadEnvelope,
         "malformed envelope"},
        {"nested length beyond the envelope", QByteArray::fromHex("000000030a0408"), nullptr,
         Status::BadEnvelope, "malformed envelope"},
        {"head without ReqID", {}, "Head { MsgID: Msg_Heartbeat } Body { }", Status::BadEnvelope, "Head.ReqID"},
        {"no head", {}, "Body { MsgData: \"x\" }", Status::BadEnvelope, "Head"},
        {"error without code", {}, "Head { ReqID: 2 Error { Message: \"x\" } }", Status::BadEnvelope,
         "Head.Error.Code"},
        {"extension without value", {}, "Head { ReqID: 2 Extensions { Elements { Key: \"k\" } } }",
         Status::BadEnvelope, "Head.Extensions.Elements[0].Value"},
    };

    KestTest::ProtocRunner protoc;
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray frame = c.frame;
        if (c.envelopeText) {
            const auto envelope = protoc.encode(QStringLiteral("vexaproto.BaseMsg"), c.envelopeText,
                                                QStringLiteral("base.proto"));
            ASSERT_TRUE(envelope) << protoc.lastError().toStdString();
            frame = withLength(*envelope);
        }

        // The capture encloses Decode alone, so nothing printed while protoc runs can mix in. It
        // must be ended before the next one starts, because googletest allows a single stdout
        // capture at a time.
        testing::internal::CaptureStdout();
        const auto decoded = VexaDataModuleCommonEnvelope::Decode(frame.constData(), size_t(frame.size()));
        const std::string printed = testing::internal::GetCapturedStdout();

        EXPECT_EQ(decoded.status, c.status);
        EXPECT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error.find(c.errorPart), std::string::npos) << decoded.error;
        EXPECT_FALSE(decoded.message.has_head()); // nothing half-parsed is handed on
        // Only a failed parse prints the line. Frames refused by their length alone stay silent.
        EXPECT_EQ(printed, c.status == Status::BadEnvelope ? kFailureLine : "");
    }

    // A null pointer is no frame, whatever size comes with it.
    const auto decoded = VexaDataModuleCommonEnvelope::Decode(nullptr, 12);
    // The size 12 would be enough for a frame, so the refusal has to come from the pointer.
    EXPECT_EQ(decoded.status, Status::TooShort);

    // A bare envelope of no bytes is refused too, but nothing failed to decode.
    vexaproto::BaseMsg message;
    std::string error;
    testing::internal::CaptureStdout();
    // Null with a size and a valid pointer without one are the two ways to have no bytes. Both
    // return false and print nothing, unlike bytes that fail to parse.
    EXPECT_FALSE(VexaDataModuleCommonEnvelope::Parse(nullptr, 8, message, &error));
    EXPECT_FALSE(VexaDataModuleCommonEnvelope::Parse("\x0a", 0, message, &error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(error, "no envelope bytes");
}

// Two frames lie back to back, as in a receive buffer, and must be read one after the other
// without the first read taking bytes of the second.
TEST(QuoteFrame, ReadsOneFrameOfAStreamAndWritesTheLengthBigEndian)
{
    const QByteArray first = QByteArray::fromHex("0a04080248091200");
    // 300 bytes need two bytes of length, so a wrong byte order cannot go unnoticed: 300 = 1 * 256
    // + 44, which is 01 2c.
    const QByteArray second(300, 'x');
    const QByteArray stream = withLength(first) + withLength(second);

    const auto a = VexaDataModuleCommonFrame::Read(stream.constData(), size_t(stream.size()));
    ASSERT_EQ(a.status, VexaDataModuleCommonFrame::Status::Ok);
    EXPECT_EQ(QByteArray(a.payload, int(a.payloadLength)), first);
    // The caller advances by prefix and payload, here 4 + 8 = 12, and passes on the remaining
    // size, not the size of the whole stream.
    const size_t next = VexaDataModuleCommonFrame::HeaderSize + a.payloadLength;
    const auto b = VexaDataModuleCommonFrame::Read(stream.constData() + next, size_t(stream.size()) - next);
    ASSERT_EQ(b.status, VexaDataModuleCommonFrame::Status::Ok);
    EXPECT_EQ(QByteArray(b.payload, int(b.payloadLength)), second);

    // Used for both writes below, so the second one also shows that the data of an earlier write
    // is dropped.
    VornQtDataModuleDataBuffer buffer;
    ASSERT_TRUE(VexaDataModuleCommonFrame::Write(second.constData(), size_t(second.size()), buffer));
    EXPECT_EQ(bytesOf(buffer).left(4).toHex(), QByteArray("0000012c"));
    EXPECT_EQ(bytesOf(buffer), withLength(second));

    // Nothing to send gives a buffer without data, as an empty frame would be refused.
    ASSERT_TRUE(VexaDataModuleCommonFrame::Write(second.constData(), 0, buffer));
    // Write reports success for an empty payload, so callers have to look at data or length to
    // learn that there is nothing to send.
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
}
