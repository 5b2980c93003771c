/*
 * Turns rows of test data into decoded quote replies and applies such replies to a cached
 * instrument. The rows are protobuf text: they are encoded into a message body, the body is
 * wrapped in an envelope, and the envelope gets a length prefix before the quote codec reads the
 * whole frame back. The decoded reply then goes to Feed, which updates the instrument and, for
 * every kind but Status, runs the show-info builder on the matching record. The kind is passed
 * separately to both steps, so a caller has to give the same one to each.
 */
#include "QuoteReplyFeed.h"

#include "CInstrumentInfo.h"
#include "CShowInfoBuilder.h"
#include "ProtocRunner.h"
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"

#include <QtEndian>

namespace QuoteFeed {

namespace {

using namespace Tavrel::DataModuleQt;

struct KindWire
{
    const char* msgId;
    const char* bodyType;
    const char* rowField;
};

KindWire WireOf(Kind kind)
{
    // Dyna, PreDyna and PostDyna share one body type and one row field and differ in the message
    // id alone, so only the envelope tells the three apart.
    switch (kind) {
    case Kind::Static:
        return {"Msg_Quotation_RspStatic", "quote.ResponseStatic", "StaticData"};
    case Kind::Statistics:
        return {"Msg_Quotation_RspStatistics", "quote.ResponseStatistics", "StatisticsData"};
    case Kind::Dyna:
        return {"Msg_Quotation_RspDyna", "quote.ResponseDyna", "DynaData"};
    case Kind::PreDyna:
        return {"Msg_Quotation_RspDynaPre", "quote.ResponseDyna", "DynaData"};
    case Kind::PostDyna:
        return {"Msg_Quotation_RspDynaPost", "quote.ResponseDyna", "DynaData"};
    case Kind::MMP:
        return {"Msg_Quotation_RspMMP", "quote.ResponseMmp", "MmpData"};
    case Kind::Level2:
        return {"Msg_Quotation_RspLevel2", "quote.ResponseLevel2", "Level2Data"};
    case Kind::Tick:
        return {"Msg_Quotation_RspTick", "quote.ResponseTick", "TickData"};
    case Kind::Status:
        return {"Msg_Quotation_RspInstrumentStatus", "quote.ResponseInstStatus", "InstStatusData"};
    }
    return {};
}

// Bytes as a protobuf text-format string literal, every byte octal-escaped.
QString TextLiteral(const QByteArray& bytes)
{
    // The cast through uchar below keeps a byte above 127 from turning negative where char is
    // signed: 0xFF becomes \377 and a line feed becomes \012.
    QString out = QStringLiteral("\"");
    for (const char c : bytes)
        out += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    return out + QLatin1Char('"');
}

template <class Reply>
const Reply& As(const VornQtDataModuleResponseQuoteBase& reply)
{
    // Casting to a reference throws std::bad_cast when the reply is of another type, so a
    // mismatched kind stops the test instead of handing on a null pointer.
    return dynamic_cast<const Reply&>(reply);
}

} // namespace

std::unique_ptr<VornQtDataModuleResponseQuoteBase> Decoded(Kind kind, const QStringList& rows, std::string* error)
{
    const KindWire wire = WireOf(kind);
    QString bodyText;
    // Each row becomes one element of the repeated field: rows a and b of Static give "StaticData
    // { a } StaticData { b } Sub: SubOn". With no rows only the Sub field is left.
    for (const QString& row : rows)
        bodyText += QStringLiteral("%1 { %2 } ").arg(QLatin1String(wire.rowField), row);
    bodyText += QStringLiteral("Sub: SubOn");

    KestTest::ProtocRunner protoc;
    // The body has to be encoded first, because the envelope carries its finished bytes in
    // MsgData.
    const auto body = protoc.encode(QLatin1String(wire.bodyType), bodyText, QStringLiteral("quote/service.proto"));
    if (!body) {
        *error = protoc.lastError().toStdString();
        return nullptr;
    }
    const auto envelope = protoc.encode(
        QStringLiteral("vexaproto.BaseMsg"),
        QStringLiteral("Head { ReqID: 7 MsgID: %1 } Body { MsgData: %2 }").arg(QLatin1String(wire.msgId), TextLiteral(*body)),
        QStringLiteral("base.proto"));
    if (!envelope) {
        *error = protoc.lastError().toStdString();
        return nullptr;
    }
    QByteArray frame(4, '\0');
    // The prefix is big-endian and counts the envelope without its own four bytes: an envelope of
    // 300 bytes gets 00 00 01 2C and makes a frame of 304.
    qToBigEndian<quint32>(quint32(envelope->size()), frame.data());
    frame += *envelope;

    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply;
    // A codec that reports success but leaves the reply null counts as a refusal too, so a
    // non-null result can be used without another check.
    if (!codec.DeserializeQuoteResponse(frame.constData(), uint32_t(frame.size()), reply) || !reply) {
        *error = "the quote codec refused the frame";
        return nullptr;
    }
    return reply;
}

void Feed(CInstrumentInfo& info, Kind kind, const VornQtDataModuleResponseQuoteBase& reply)
{
    const CShowInfoBuilder& builder = *CShowInfoBuilder::GetInstance();
    // In each case with a builder, the update runs first, since the builder is handed the
    // instrument's own record and would otherwise work on the previous values.
    switch (kind) {
    case Kind::Static:
        info.UpdateStatic(&As<VornQtDataModuleQuoteResponseStatic>(reply));
        builder.BuildStatic(&info.m_static, &info);
        break;
    case Kind::Statistics:
        info.UpdateStatistics(&As<VornQtDataModuleQuoteResponseStatistics>(reply));
        builder.BuildStatistics(&info.m_statistics, &info);
        break;
    case Kind::Dyna:
        info.UpdateDyna(&As<VornQtDataModuleQuoteResponseDyna>(reply));
        builder.BuildDyna(&info.m_dyna, &info);
        break;
    // Pre and post snapshots arrive in the same reply type as Dyna, so the cast cannot notice a
    // mix-up of these three kinds; the kind alone picks the record.
    case Kind::PreDyna:
        info.UpdatePreDyna(&As<VornQtDataModuleQuoteResponseDyna>(reply));
        builder.BuildExtDyna(&info.m_preDyna, &info);
        break;
    case Kind::PostDyna:
        info.UpdatePostDyna(&As<VornQtDataModuleQuoteResponseDyna>(reply));
        builder.BuildExtDyna(&info.m_postDyna, &info);
        break;
    case Kind::MMP:
        info.UpdateMMP(&As<VornQtDataModuleQuoteResponseMMP>(reply));
        builder.BuildMMP(&info.m_mmp, &info);
        break;
    case Kind::Level2:
        info.UpdateMMPLevel2(&As<VornQtDataModuleQuoteResponseLevel2>(reply));
        builder.BuildMMPLevel2(&info.m_mmpLevel2, &info);
        break;
    case Kind::Tick:
        info.UpdateTick(&As<VornQtDataModuleQuoteResponseTick>(reply));
        // The fixtures' instruments trade in Hong Kong.
        builder.BuildTick(&info.m_tick, &info, reply.GetResponseContentList(), QStringLiteral("HKSE"));
        break;
    case Kind::Status:
        // Status has no builder step; the update is all that happens.
        info.UpdateStatus(&As<VornQtDataModuleQuoteResponseInstStatus>(reply));
        break;
    }
}

} // namespace QuoteFeed
