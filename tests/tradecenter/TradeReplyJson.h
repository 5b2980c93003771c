#pragma once

#include "CHttpDataComponent.h"
#include "TradeCallTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <string>
#include <vector>

namespace TradeTest {

// A reply body with the given status and data object.
inline std::string Reply(const QJsonObject& data, int status = 0)
{
    return QJsonDocument(QJsonObject{{"status", status}, {"data", data}}).toJson(QJsonDocument::Compact).toStdString();
}

// One object per value, each holding key set to that value; an undefined value leaves
// the key out.
inline QJsonArray ElementsWith(const char* key, const std::vector<QJsonValue>& values)
{
    QJsonArray elements;
    for (const QJsonValue& value : values) {
        QJsonObject element;
        if (!value.isUndefined())
            element.insert(QLatin1String(key), value);
        elements.append(element);
    }
    return elements;
}

// A registry whose calls go to base followed by "/" and their API key.
inline std::shared_ptr<CHttpDataComponent> RegistryAt(const std::string& base)
{
    auto registry = std::make_shared<CHttpDataComponent>();
    TradeCalls::RegisterAll(*registry, [base](ApiUrlCfg::ApiUrlSection, const std::string& key) {
        return base + "/" + key;
    });
    return registry;
}

} // namespace TradeTest
