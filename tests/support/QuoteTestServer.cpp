/*
 * Plays the server side of the quote protocol for tests. Each incoming frame is decoded into a
 * request record, stored, and then answered by a heartbeat or by the answer registered for its
 * message id; the query methods work on the stored records. Frames are handled on the framed
 * server's thread while tests call in from others, so the records, answers and flags are guarded
 * by one mutex, which is not held while an answer runs or a frame is sent. Protobuf reflection
 * lets the same code read and copy bodies of different types.
 */
#include "QuoteTestServer.h"

#include "base.pb.h"
#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QMutexLocker>
#include <QTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace KestTest {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// The body message of each request the quote socket carries.
const Message* requestPrototype(int msgId)
{
    switch (msgId) {
    case vexaproto::Msg_Quotation_ReqDyna:
    case vexaproto::Msg_Quotation_ReqDynaPre:
    case vexaproto::Msg_Quotation_ReqDynaPost:
        return &quote::RequestDyna::default_instance();
    case vexaproto::Msg_Quotation_ReqKline:
        return &quote::RequestKline::default_instance();
    case vexaproto::Msg_Quotation_ReqMin:
    case vexaproto::Msg_Quotation_ReqMinPre:
    case vexaproto::Msg_Quotation_ReqMinPost:
        return &quote::RequestMin::default_instance();
    case vexaproto::Msg_Quotation_ReqTick:
        return &quote::RequestTick::default_instance();
    case vexaproto::Msg_Quotation_ReqStatistics:
        return &quote::RequestStatistics::default_instance();
    case vexaproto::Msg_Quotation_ReqMMP:
        return &quote::RequestMmp::default_instance();
    case vexaproto::Msg_Quotation_ReqStatic:
        return &quote::RequestStatic::default_instance();
    case vexaproto::Msg_Quotation_ReqInstrumentList:
        return &quote::RequestInstrumentList::default_instance();
    case vexaproto::Msg_Quotation_ReqInstrumentStatus:
        return &quote::RequestInstStatus::default_instance();
    case vexaproto::Msg_Quotation_ReqKlineIndicat:
        return &quote::RequestKlineIndicat::default_instance();
    case vexaproto::Msg_Quotation_ReqLevel2:
        return &quote::RequestLevel2::default_instance();
    case vexaproto::Msg_Quotation_ReqBrokerRow:
        return &quote::RequestBrokerRow::default_instance();
    default:
        // Ids without a body type, heartbeats among them, still count as decoded; the record just
        // carries no body.
        return nullptr;
    }
}

// Returns null when the message type has no field of exactly this name, so callers test the result
// before using reflection.
const FieldDescriptor* fieldOf(const Message& message, const char* name)
{
    return message.GetDescriptor()->FindFieldByName(name);
}

QuoteRequest decodeRequest(int connectionId, const QByteArray& payload)
{
    QuoteRequest request;
    request.connectionId = connectionId;
    request.payload = payload;
    vexaproto::BaseMsg envelope;
    // A payload that is no envelope is still recorded, with its connection and raw bytes but with
    // ids of 0 and decoded left false.
    if (!envelope.ParseFromArray(payload.constData(), payload.size()))
        return request;
    request.reqId = envelope.head().reqid();
    request.msgId = envelope.head().msgid();
    request.decoded = true;
    if (const Message* prototype = requestPrototype(request.msgId)) {
        // The prototype is a shared immutable default, so New() makes a fresh message of the same
        // type to parse into. Copies of the request then share this one body.
        std::shared_ptr<Message> body(prototype->New());
        const std::string& bytes = envelope.body().msgdata();
        if (body->ParseFromArray(bytes.data(), int(bytes.size())))
            request.body = std::move(body);
        else
            request.decoded = false;
    }
    return request;
}

} // namespace

bool QuoteRequest::isHeartbeat() const
{
    return decoded && msgId == vexaproto::Msg_Heartbeat;
}

int QuoteRequest::sub() const
{
    if (!body)
        return 0;
    const FieldDescriptor* field = fieldOf(*body, "Sub");
    // There is no presence check here: a body that has the field but left it unset reports the
    // field's default value.
    return field ? body->GetReflection()->GetEnumValue(*body, field) : 0;
}

std::string QuoteRequest::text(const char* name) const
{
    if (!body)
        return {};
    const FieldDescriptor* field = fieldOf(*body, name);
    // Reflection getters demand a matching field type and abort on a wrong one, so repeated and
    // non-string fields are turned away first.
    if (!field || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_STRING)
        return {};
    return body->GetReflection()->GetString(*body, field);
}

qint64 QuoteRequest::number(const char* name) const
{
    if (!body)
        return kAbsent;
    const FieldDescriptor* field = fieldOf(*body, name);
    if (!field || field->is_repeated())
        return kAbsent;
    const auto* reflection = body->GetReflection();
    // An unset field gives kAbsent instead of its default, which keeps "not sent" apart from a
    // value that was sent.
    if (!reflection->HasField(*body, field))
        return kAbsent;
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return reflection->GetInt32(*body, field);
    case FieldDescriptor::CPPTYPE_INT64: return reflection->GetInt64(*body, field);
    case FieldDescriptor::CPPTYPE_UINT32: return reflection->GetUInt32(*body, field);
    // Values above the signed 64-bit maximum come out negative.
    case FieldDescriptor::CPPTYPE_UINT64: return qint64(reflection->GetUInt64(*body, field));
    case FieldDescriptor::CPPTYPE_ENUM: return reflection->GetEnumValue(*body, field);
    case FieldDescriptor::CPPTYPE_BOOL: return reflection->GetBool(*body, field) ? 1 : 0;
    default: return kAbsent;
    }
}

// A body without a period gets 0 in the last place, as in "1025:DELAY_HKSE:00700:0", so a
// subscribe and its unsubscribe build the same key.
QString QuoteRequest::subscriptionKey() const
{
    const qint64 period = number("Period");
    return QStringLiteral("%1:%2:%3:%4")
        .arg(msgId)
        .arg(QString::fromStdString(market()), QString::fromStdString(instrument()))
        .arg(period == kAbsent ? 0 : period);
}

QuoteTestServer::QuoteTestServer()
{
    m_framed.setFrameHandler([this](int id, const QByteArray& payload) { handleFrame(id, payload); });
}

QuoteTestServer::~QuoteTestServer()
{
    // m_framed is the first member and therefore destroyed last. Without detaching the handler, a
    // frame arriving in between would reach a mutex and lists that are already gone.
    m_framed.setFrameHandler({});
}

QByteArray QuoteTestServer::envelope(quint64 reqId, int msgId, const Message* body, qint64 errorCode,
                                     const std::string& errorMessage)
{
    vexaproto::BaseMsg message;
    auto* head = message.mutable_head();
    head->set_reqid(reqId);
    // An id outside the enum leaves the field unset, so the envelope goes out without a message
    // id.
    if (vexaproto::EnumMsgID_IsValid(msgId))
        head->set_msgid(vexaproto::EnumMsgID(msgId));
    if (errorCode != 0 || !errorMessage.empty()) {
        head->mutable_error()->set_code(errorCode);
        head->mutable_error()->set_message(errorMessage);
    }
    // A given body that serializes to nothing still creates the body record; only a null one
    // leaves it out.
    if (body)
        message.mutable_body()->set_msgdata(body->SerializeAsString());
    const std::string bytes = message.SerializeAsString();
    return QByteArray(bytes.data(), int(bytes.size()));
}

void QuoteTestServer::fillStatic(quote::Static* row, const std::string& market, const std::string& instrument)
{
    row->set_exchangeid(market);
    row->set_exchangename(market);
    row->mutable_tradetime()->set_timezone(8);
    row->set_instrumentid(instrument);
    row->set_instrumentname(instrument);
}

QByteArray QuoteTestServer::reply(const QuoteRequest& request, const Message& body)
{
    std::unique_ptr<Message> copy(body.New());
    copy->CopyFrom(body);
    const int sub = request.sub();
    // A request without a sub type leaves whatever value the given body already had.
    if (const FieldDescriptor* field = fieldOf(*copy, "Sub"); field && sub != 0)
        copy->GetReflection()->SetEnumValue(copy.get(), field, sub);
    // The protocol numbers a reply one above its request: a request with id 1025 is answered with
    // 1026.
    return envelope(request.reqId, request.msgId + 1, copy.get());
}

QByteArray QuoteTestServer::heartbeat()
{
    return envelope(2, vexaproto::Msg_Heartbeat);
}

void QuoteTestServer::setAnswer(int requestMsgId, Answer answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(requestMsgId, std::move(answer));
}

void QuoteTestServer::answerWith(int requestMsgId, const Message& body)
{
    // The copy frees the caller to drop its message right after the call. It is held by a
    // shared_ptr because std::function needs a copyable callable, and handleFrame copies the
    // answer out of the map for each request.
    std::shared_ptr<Message> copy(body.New());
    copy->CopyFrom(body);
    setAnswer(requestMsgId, [canned = std::shared_ptr<const Message>(std::move(copy))](const QuoteRequest& request) {
        if (request.sub() == quote::SubOff) {
            std::unique_ptr<Message> empty(canned->New());
            return QList<QByteArray>{reply(request, *empty)};
        }
        return QList<QByteArray>{reply(request, *canned)};
    });
}

void QuoteTestServer::clearAnswers()
{
    QMutexLocker lock(&m_mutex);
    // Emptying the map first, under the lock, means no further answer can start while this waits;
    // wait() releases the mutex so that a running one can finish. Calling this from inside an
    // answer would deadlock, as that answer would be waiting for itself.
    m_answers.clear();
    while (m_answering > 0)
        m_answered.wait(&m_mutex);
}

void QuoteTestServer::setAnswerHeartbeats(bool answer)
{
    QMutexLocker lock(&m_mutex);
    m_answerHeartbeats = answer;
}

QList<QuoteRequest> QuoteTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<QuoteRequest> QuoteTestServer::requests(const std::function<bool(const QuoteRequest&)>& filter) const
{
    QList<QuoteRequest> found;
    // The filter runs over a snapshot taken by requests(), with the mutex already released, so it
    // may itself call back into the server.
    for (const QuoteRequest& request : requests())
        if (filter(request))
            found.append(request);
    return found;
}

QList<QuoteRequest> QuoteTestServer::requestsWithSub(int sub, int connectionId) const
{
    return requests([sub, connectionId](const QuoteRequest& r) {
        return !r.isHeartbeat() && r.sub() == sub && (connectionId == 0 || r.connectionId == connectionId);
    });
}

int QuoteTestServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.size();
}

void QuoteTestServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

// Replays the recorded requests in order. Two subscribes and one unsubscribe of a key leave 1, a
// second unsubscribe removes the key, and a third is ignored because the count never goes below
// zero. One-shot requests change nothing. Since only the records are read, clearRequests() also
// forgets subscriptions made before it.
QMap<QString, int> QuoteTestServer::liveSubscriptions(int connectionId) const
{
    QMap<QString, int> live;
    for (const QuoteRequest& request : requests()) {
        if (request.connectionId != connectionId || !request.body)
            continue;
        const QString key = request.subscriptionKey();
        if (request.sub() == quote::SubOn)
            ++live[key];
        else if (request.sub() == quote::SubOff && live.value(key) > 0 && --live[key] == 0)
            live.remove(key);
    }
    return live;
}

bool QuoteTestServer::waitForRequests(int total, int timeoutMs) const
{
    // The total covers everything recorded since the last clearRequests(), heartbeats and
    // undecodable frames included. qWaitFor keeps processing the calling thread's events
    // meanwhile.
    return QTest::qWaitFor([this, total] { return requestCount() >= total; }, timeoutMs);
}

bool QuoteTestServer::waitFor(const std::function<bool(const QuoteRequest&)>& filter, int count, int timeoutMs) const
{
    return QTest::qWaitFor([this, &filter, count] { return requests(filter).size() >= count; }, timeoutMs);
}

void QuoteTestServer::handleFrame(int connectionId, const QByteArray& payload)
{
    // Parsing happens before the lock is taken, so other threads are held up only for the
    // bookkeeping.
    QuoteRequest request = decodeRequest(connectionId, payload);
    Answer answer;
    bool answerHeartbeat = false;
    {
        QMutexLocker lock(&m_mutex);
        // The record is stored before any reply goes out, so a test woken by waitForRequests() may
        // still have to wait for the answer to arrive.
        m_requests.append(request);
        if (request.isHeartbeat())
            answerHeartbeat = m_answerHeartbeats;
        else if (request.decoded)
            answer = m_answers.value(request.msgId);
        // Counted under the same lock as the lookup: otherwise clearAnswers() could run between
        // the two and return while this answer is about to start.
        if (answer)
            ++m_answering;
    }
    if (answerHeartbeat)
        m_framed.sendFrame(heartbeat(), connectionId);
    if (answer) {
        const QList<QByteArray> replies = answer(request);
        if (!replies.isEmpty())
            m_framed.sendMerged(replies, connectionId);
        // The count drops only after the replies have been handed over, so clearAnswers() waits
        // for the sending as well as for the answer itself.
        QMutexLocker lock(&m_mutex);
        --m_answering;
        m_answered.wakeAll();
    }
}

} // namespace KestTest
