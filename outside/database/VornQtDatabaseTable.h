#pragma once

#include "VornQtDatabaseValue.h"
#include "vornqtdatabase_export.h"

#include <cstdint>
#include <string>
#include <vector>

// What the caller tells the store about a table and a query. Table and column names are
// the caller's own identifiers (letters, digits and "_", not starting with a digit or with
// "sqlite_", at most 64 characters); anything else is refused, never quoted into SQL.

struct VORNQTDATABASE_EXPORT VornQtDatabaseColumn
{
    std::string name;
    VornQtDatabaseValue::Type type = VornQtDatabaseValue::Type::Integer;
};

struct VORNQTDATABASE_EXPORT VornQtDatabaseTableSchema
{
    std::string name;
    std::vector<VornQtDatabaseColumn> columns;
    // Column names; a row whose key is already present is a conflict.
    std::vector<std::string> primaryKey;
};

// One comparison of a column with a bound value; the conditions of a query all hold at once.
struct VORNQTDATABASE_EXPORT VornQtDatabaseCondition
{
    enum class Op { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

    std::string column;
    Op op = Op::Equal;
    VornQtDatabaseValue value;
};

struct VORNQTDATABASE_EXPORT VornQtDatabaseQuery
{
    std::vector<std::string> columns; // what each row holds, in this order
    std::vector<VornQtDatabaseCondition> where;
    std::vector<std::string> orderBy; // rows sorted by these columns, in turn
    bool descending = false;
    int64_t limit = -1; // no limit when negative
};

using VornQtDatabaseRow = std::vector<VornQtDatabaseValue>;
