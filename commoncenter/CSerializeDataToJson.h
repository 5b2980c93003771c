#pragma once

#include "kestcommoncenter_export.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>
#include <type_traits>

// The properties of one usage event: one JSON object, UTF-8 keys, each key once.
class KESTCOMMONCENTER_EXPORT CSerializeDataToJson
{
public:
    CSerializeDataToJson();
    CSerializeDataToJson(const CSerializeDataToJson& other);
    CSerializeDataToJson(CSerializeDataToJson&& other) noexcept;
    CSerializeDataToJson& operator=(const CSerializeDataToJson& other);
    CSerializeDataToJson& operator=(CSerializeDataToJson&& other) noexcept;
    ~CSerializeDataToJson();

    // Sets key to the value, replacing an earlier value of the key. Texts (std::string,
    // const char*, QString) are UTF-8; a null const char* is the empty text. Integers
    // and floating-point values become JSON numbers (integers beyond 2^53 lose digits).
    // QJsonValue, QJsonObject and QJsonArray are taken as they are.
    template <typename T>
    void AddData(std::string key, T value)
    {
        m_jsonobj.insert(QString::fromStdString(key), ToJsonValue(value));
    }

    // The same operation under the name some callers use.
    template <typename T>
    void AddValue(std::string key, T value)
    {
        AddData(std::move(key), std::move(value));
    }

    // Compact JSON text, UTF-8, members in ascending key order.
    std::string ToJson() const;
    QJsonObject getMjsonobj() const;
    void setMjsonobj_Empty();

private:
    template <typename>
    static constexpr bool kUnsupported = false;

    template <typename T>
    static QJsonValue ToJsonValue(const T& value)
    {
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, bool>)
            return QJsonValue(value);
        else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>)
            return QJsonValue(static_cast<qint64>(value));
        else if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>)
            return QJsonValue(static_cast<double>(value));
        else if constexpr (std::is_same_v<V, std::string>)
            return QJsonValue(QString::fromStdString(value));
        else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
            return QJsonValue(value ? QString::fromUtf8(value) : QString());
        else if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, QJsonValue>
                           || std::is_same_v<V, QJsonObject> || std::is_same_v<V, QJsonArray>)
            return QJsonValue(value);
        else
            static_assert(kUnsupported<V>, "AddData: unsupported value type");
    }

    QJsonObject m_jsonobj;
};
