#pragma once

#include "VornQtDataModuleOwnedRecord.h"

#include <QString>

#include <list>
#include <string>
#include <type_traits>
#include <vector>

namespace Tavrel::DataModuleQt {

// Builds the text dumps of the reply records: one line per field, the label, the value and
// a line end. Doubles are written with six significant digits, integers and enumerations
// in decimal, strings as UTF-8, list elements each followed by a comma, and an owned
// sub-record as its own text.
class VornQtDataModuleRecordText
{
public:
    template <class Fields>
    static QString Of(const Fields& fields)
    {
        QString text;
        fields.Visit([&text](const char*, const char* label, const auto& value) {
            AppendLine(text, label, value);
        });
        return text;
    }

    template <class T>
    static void AppendLine(QString& text, const char* label, const T& value)
    {
        if (label == nullptr)
            return;
        text += QString::fromUtf8(label);
        AppendValue(text, value);
        text += QLatin1Char('\n');
    }

    template <class T>
    static void AppendValue(QString& text, const T& value)
    {
        if constexpr (std::is_same_v<T, double>) {
            text += QString::number(value, 'g', 6);
        } else if constexpr (std::is_enum_v<T>) {
            AppendValue(text, static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            text += QString::number(static_cast<qint64>(value));
        } else if constexpr (std::is_integral_v<T>) {
            text += QString::number(static_cast<quint64>(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            text += QString::fromStdString(value);
        } else {
            AppendCompound(text, value);
        }
    }

private:
    template <class E>
    static void AppendCompound(QString& text, const std::list<E>& values)
    {
        AppendElements(text, values);
    }

    template <class E>
    static void AppendCompound(QString& text, const std::vector<E>& values)
    {
        AppendElements(text, values);
    }

    template <class List>
    static void AppendElements(QString& text, const List& values)
    {
        for (const auto& element : values) {
            AppendValue(text, element);
            text += QLatin1Char(',');
        }
    }

    template <class R>
    static void AppendCompound(QString& text, const VornQtDataModuleOwnedRecord<R>& record)
    {
        if (record)
            text += record.get()->ToString();
    }
};

} // namespace Tavrel::DataModuleQt
