/*
 * Keeps an event's properties in one JSON object and writes them out as text on request.
 */
#include "CSerializeDataToJson.h"

#include <QJsonDocument>

CSerializeDataToJson::CSerializeDataToJson() = default;
CSerializeDataToJson::CSerializeDataToJson(const CSerializeDataToJson& other) = default;
// Being noexcept, this lets a growing std::vector move its events instead of copying them.
CSerializeDataToJson::CSerializeDataToJson(CSerializeDataToJson&& other) noexcept = default;
CSerializeDataToJson& CSerializeDataToJson::operator=(const CSerializeDataToJson& other) = default;
CSerializeDataToJson& CSerializeDataToJson::operator=(CSerializeDataToJson&& other) noexcept = default;
CSerializeDataToJson::~CSerializeDataToJson() = default;

std::string CSerializeDataToJson::ToJson() const
{
    return QJsonDocument(m_jsonobj).toJson(QJsonDocument::Compact).toStdString();
}

// Returned by value, so changing the result leaves the bag as it was.
QJsonObject CSerializeDataToJson::getMjsonobj() const
{
    return m_jsonobj;
}

void CSerializeDataToJson::setMjsonobj_Empty()
{
    m_jsonobj = QJsonObject();
}
