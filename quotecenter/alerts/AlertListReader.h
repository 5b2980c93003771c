#pragma once

#include "RefDataReader.h"

#include <QJsonArray>

#include <vector>

namespace AlertListReader {

// Replaces list with the records of the "list" array of data, one per object element,
// when the reply was accepted; a refused reply leaves list as it is. A missing "list"
// gives an empty list.
template <class Record, std::size_t N>
void Read(const CHttpResponse& reply, const QJsonObject* data, std::vector<Record>& list,
          const RefDataReader::TextKey<Record> (&keys)[N])
{
    if (!data || !RefDataReader::Accepted(reply))
        return;
    std::vector<Record> read;
    for (const QJsonValue& element : data->value(QLatin1String("list")).toArray()) {
        if (!element.isObject())
            continue;
        Record record;
        RefDataReader::Texts(element.toObject(), record, keys);
        read.push_back(std::move(record));
    }
    list = std::move(read);
}

} // namespace AlertListReader
