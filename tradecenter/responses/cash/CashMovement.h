#pragma once

#include "CashIO.h"

#include <QJsonObject>
#include <QJsonValue>

#include <string>

// Reading of the fund history records that the standard and ST replies share.
namespace CashMovement {

// The direction that the "type" text names: "1" a deposit, "2" a withdrawal, anything
// else neither.
CashIO::Type TypeOf(const std::string& type);

// The UTF-8 text shown for a movement's status code; the code's letter case does not
// matter, and an approved movement ("Y") is worded by its direction.
std::string StatusText(const std::string& status, CashIO::Type type);

// Sets the direction of record from the text of "type" of item, and its status to what
// wording (the reading class's Status2Str) gives for the text of "status" and that
// direction. A missing or non-text value reads as an empty text.
template <class Record, class Wording>
void ReadDirectionAndStatus(const QJsonObject& item, Record& record, Wording wording)
{
    record.type = TypeOf(item.value(QLatin1String("type")).toString().toStdString());
    record.status = wording(item.value(QLatin1String("status")).toString().toStdString(), record.type);
}

} // namespace CashMovement
