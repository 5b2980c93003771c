#pragma once

#include "kestbase_export.h"

#include <string>

class CHttpRequest;
class QJsonObject;
class QJsonValue;

// Base of every reply object: the envelope {"status", "info" or "message", "data"}.
// A derived class reads its own fields from the "data" object in ParseDatainJson.
class KESTBASE_EXPORT CHttpResponse
{
public:
    CHttpResponse() = default;
    CHttpResponse(const CHttpResponse&) = default;
    CHttpResponse(CHttpResponse&&) noexcept = default;
    CHttpResponse& operator=(const CHttpResponse&) = default;
    CHttpResponse& operator=(CHttpResponse&&) noexcept = default;
    virtual ~CHttpResponse() = default;

    // "status" of the last reply (0 when the back end accepted the call), the transport
    // error code when the transfer failed, -1.0 before any reply or for a reply that
    // is not a valid envelope.
    double status = -1.0;

    // The back end accepted the call: status 0. A negative status is a refusal, and -1 an
    // unreadable reply, never a success.
    bool Accepted() const { return status > -0.00001 && status < 0.00001; }
    // "message" (or else "info") of the last reply, the transport error text, or the
    // reason the reply could not be read.
    std::string message;

protected:
    // Brings the members that one reply fills back to their defaults. Runs before every
    // reply is read and when a transfer fails, so that nothing of an earlier reply
    // stands beside a later status. Stores kept per call or per key may stay.
    virtual void ResetForReply() {}

    // Resets the object (ResetForReply, status and message), then reads the envelope. A body that is not a JSON
    // object, or whose "status" is missing or not a number, leaves status -1.0 with the
    // reason in message; ParseDatainJson runs only for a valid envelope whose "data"
    // is an object.
    virtual void Parse(const std::string& body, const CHttpRequest* request);
    virtual void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) = 0;

    // true and out set when key is present with the expected JSON kind; otherwise false
    // and out untouched. GetInt gives 0 for a number that is not a whole int.
    bool GetDouble(const QJsonObject* object, const std::string& key, double& out) const;
    bool GetInt(const QJsonObject* object, const std::string& key, int& out) const;
    bool GetStr(const QJsonObject* object, const std::string& key, std::string& out) const;
    bool GetStr(const QJsonObject* object, const char* key, std::string& out) const;

    // The UTF-8 form of a JSON text value, into out.
    static void AssignText(const QJsonValue& value, std::string& out);

    // For a class that replaces Parse because its body is no envelope: whether the last
    // body could be read. An unreadable one is reported to the request's listeners as an
    // error, as Parse reports an invalid envelope.
    void SetBodyReadable(bool readable);

private:
    friend class CHttpRequest;
    // A transfer that ended without a readable reply: the object is reset as for a
    // reply and holds the transfer's code and text.
    void Fail(int code, const std::string& text);

    bool m_envelopeInvalid = false; // set by Parse; turns the report into an error
};
