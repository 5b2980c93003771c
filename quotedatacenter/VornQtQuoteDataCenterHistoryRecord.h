/*
 * Generates the conversion between record fields and database rows from the field-table macros
 * that come with the record headers. Each table is expanded once per task with a small per-field
 * macro: to list columns, write a row, read a row, or copy a record through its getters. Overloads
 * in the Columns namespace pick the database type and the conversion from the C++ type of the
 * field. Since the same table drives listing, writing and reading, the nth column means the same
 * field in all three.
 */
#pragma once

#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDatabaseTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the history records of the quote replies become rows of the history cache and back:
// one column per field of the record's field table, named after the field, so that the
// columns follow the records wherever they change.
template <class Record>
struct VornQtQuoteDataCenterHistoryRecord;

namespace VornQtQuoteDataCenterHistoryColumns {

// The pointer only carries the field's type to overload resolution; it is null and must not be
// dereferenced. Pointers to different arithmetic types do not convert into each other, so a field
// of type float, for example, fails to compile until it gets an overload here.
inline VornQtDatabaseValue::Type TypeOf(const int64_t*) { return VornQtDatabaseValue::Type::Integer; }
inline VornQtDatabaseValue::Type TypeOf(const int32_t*) { return VornQtDatabaseValue::Type::Integer; }
inline VornQtDatabaseValue::Type TypeOf(const double*) { return VornQtDatabaseValue::Type::Real; }
inline VornQtDatabaseValue::Type TypeOf(const std::string*) { return VornQtDatabaseValue::Type::Text; }

inline VornQtDatabaseValue ToValue(int64_t value) { return VornQtDatabaseValue(value); }
// Widened without loss, to match the Integer column that TypeOf gives for 32-bit fields.
inline VornQtDatabaseValue ToValue(int32_t value) { return VornQtDatabaseValue(int64_t{value}); }
inline VornQtDatabaseValue ToValue(double value) { return VornQtDatabaseValue(value); }
inline VornQtDatabaseValue ToValue(const std::string& value) { return VornQtDatabaseValue(value); }

// The target is an out parameter because overloads cannot be chosen by return type: the field's
// own type selects the conversion.
inline void FromValue(const VornQtDatabaseValue& value, int64_t& out) { out = value.ToInt64(); }
// Narrows back to 32 bits. Whatever ToValue(int32_t) wrote comes back unchanged; a larger integer
// would not keep its value.
inline void FromValue(const VornQtDatabaseValue& value, int32_t& out) { out = static_cast<int32_t>(value.ToInt64()); }
inline void FromValue(const VornQtDatabaseValue& value, double& out) { out = value.ToDouble(); }
inline void FromValue(const VornQtDatabaseValue& value, std::string& out) { out = value.ToText(); }

} // namespace VornQtQuoteDataCenterHistoryColumns

// The per-field macros share the signature (type, name, label) that the tables call them with, and
// label goes unused in all of them. Here #name turns the field's name into the column name, so
// renaming a field also renames its column.
#define VORNQT_HISTORY_COLUMN(type, name, label) \
    columns.push_back({#name, VornQtQuoteDataCenterHistoryColumns::TypeOf(static_cast<const type*>(nullptr))});
// The names row and fields are those of the function in which the table is expanded, so the
// parameters of Append must keep them.
#define VORNQT_HISTORY_WRITE(type, name, label) row.push_back(VornQtQuoteDataCenterHistoryColumns::ToValue(fields.name));
// Each field is a statement of its own, so offset moves on in table order. With an offset of 2,
// the first field comes from row position 2 and the second from position 3. The offset must equal
// the number of values placed in the row before Append ran.
#define VORNQT_HISTORY_READ(type, name, label) \
    VornQtQuoteDataCenterHistoryColumns::FromValue(row.at(offset++), fields.name);
// Pastes Get and the field name together, so the record class needs a getter of exactly that name
// for each field in its table.
#define VORNQT_HISTORY_GET(type, name, label) fields.name = record.Get##name();

// Columns() lists the record's columns; Append writes a record's fields to the end of a row;
// Read takes them from a row starting at `offset`; FieldsOf copies them out of a record.
#define VORNQT_HISTORY_RECORD(RecordClass, TABLE)                                                     \
    template <>                                                                                       \
    struct VornQtQuoteDataCenterHistoryRecord<RecordClass>                                            \
    {                                                                                                 \
        using Record = RecordClass;                                                                   \
        using Fields = RecordClass::Fields;                                                           \
        static std::vector<VornQtDatabaseColumn> Columns()                                            \
        {                                                                                             \
            std::vector<VornQtDatabaseColumn> columns;                                                \
            TABLE(VORNQT_HISTORY_COLUMN)                                                              \
            return columns;                                                                           \
        }                                                                                             \
        static void Append(const Fields& fields, VornQtDatabaseRow& row) { TABLE(VORNQT_HISTORY_WRITE) } \
        static Fields Read(const VornQtDatabaseRow& row, std::size_t offset)                          \
        {                                                                                             \
            Fields fields;                                                                            \
            TABLE(VORNQT_HISTORY_READ)                                                                \
            return fields;                                                                            \
        }                                                                                             \
        static Fields FieldsOf(const Record& record)                                                  \
        {                                                                                             \
            Fields fields;                                                                            \
            TABLE(VORNQT_HISTORY_GET)                                                                 \
            return fields;                                                                            \
        }                                                                                             \
    };

// The primary template is only declared, so a record type without a line here cannot be used with
// it. The second argument is the bare name of a table macro, which expands only once the generated
// body calls it with a per-field macro. That happens at these lines, so the helper macros have to
// stay defined until after the last of them.
VORNQT_HISTORY_RECORD(Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseKLineContent, VORNQT_KLINE_CONTENT_FIELDS)
VORNQT_HISTORY_RECORD(Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMinContent, VORNQT_MIN_CONTENT_FIELDS)
VORNQT_HISTORY_RECORD(Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent,
                      VORNQT_STATISTICS_CONTENT_FIELDS)

#undef VORNQT_HISTORY_RECORD
#undef VORNQT_HISTORY_GET
#undef VORNQT_HISTORY_READ
#undef VORNQT_HISTORY_WRITE
#undef VORNQT_HISTORY_COLUMN
