#include "CHttpResponse.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

void CHttpResponse::Parse(const std::string& body, const CHttpRequest* request)
{
    ResetForReply();
    status = -1.0;
    message.clear();
    m_envelopeInvalid = true;

    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), int(body.size())), &error);
    if (!document.isObject()) {
        message = "Reply is not a JSON object";
        return;
    }
    const QJsonObject root = document.object();
    if (!GetDouble(&root, "status", status)) {
        message = "Reply has no numeric status";
        return;
    }
    m_envelopeInvalid = false;
    GetStr(&root, "info", message);
    GetStr(&root, "message", message);

    const QJsonValue data = root.value(QLatin1String("data"));
    if (data.isObject()) {
        const QJsonObject dataObject = data.toObject();
        ParseDatainJson(&dataObject, request);
    }
}

void CHttpResponse::Fail(int code, const std::string& text)
{
    ResetForReply();
    status = double(code);
    message = text;
    m_envelopeInvalid = false;
}

bool CHttpResponse::GetDouble(const QJsonObject* object, const std::string& key, double& out) const
{
    if (!object)
        return false;
    const QJsonValue value = object->value(QString::fromStdString(key));
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

bool CHttpResponse::GetInt(const QJsonObject* object, const std::string& key, int& out) const
{
    double number = 0.0;
    if (!GetDouble(object, key, number))
        return false;
    const bool whole = std::trunc(number) == number && number >= double(std::numeric_limits<int>::min())
                       && number <= double(std::numeric_limits<int>::max());
    out = whole ? int(number) : 0;
    return true;
}

bool CHttpResponse::GetStr(const QJsonObject* object, const std::string& key, std::string& out) const
{
    if (!object)
        return false;
    const QJsonValue value = object->value(QString::fromStdString(key));
    if (!value.isString())
        return false;
    out = value.toString().toStdString();
    return true;
}

void CHttpResponse::SetBodyReadable(bool readable)
{
    m_envelopeInvalid = !readable;
}
