/*
 * Turns typed requests into SQL for one SQLite connection. A call first checks its names, then
 * builds the SQL text with quoted names and numbered placeholders, and runs it through a
 * short-lived Statement that binds the values and reads typed ones back. SQL that needs no values
 * goes through Execute instead. Failures end in the shared error text and corruption flag, which
 * describe the latest failure and are not cleared by a later success. Open has to succeed before
 * any call that touches tables.
 */
#include "VornQtDatabase.h"

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace {

// Counted in bytes: a name of 64 passes and one of 65 is refused.
constexpr std::size_t kMaxIdentifierLength = 64;

// Quoting still matters for checked names, because an SQL keyword such as order passes the check
// and would not parse as a bare column name.
std::string Quoted(const std::string& identifier)
{
    // Only ever called with names that passed IsValidIdentifier, which cannot hold a quote.
    return '"' + identifier + '"';
}

// Null is a type a value can have but a column cannot, so it gives a null pointer. CreateTable
// tests for that before it appends the result to its SQL.
const char* TypeName(VornQtDatabaseValue::Type type)
{
    switch (type) {
    case VornQtDatabaseValue::Type::Integer:
        return "INTEGER";
    case VornQtDatabaseValue::Type::Real:
        return "REAL";
    case VornQtDatabaseValue::Type::Text:
        return "TEXT";
    case VornQtDatabaseValue::Type::Null:
        break;
    }
    return nullptr;
}

const char* OperatorText(VornQtDatabaseCondition::Op op)
{
    switch (op) {
    case VornQtDatabaseCondition::Op::Equal:
        return " = ";
    case VornQtDatabaseCondition::Op::Less:
        return " < ";
    case VornQtDatabaseCondition::Op::LessOrEqual:
        return " <= ";
    case VornQtDatabaseCondition::Op::Greater:
        return " > ";
    case VornQtDatabaseCondition::Op::GreaterOrEqual:
        return " >= ";
    }
    return nullptr;
}

// Abort shares the final return, so it is also what a value outside the enum falls back to.
const char* PolicyText(VornQtDatabase::ConflictPolicy policy)
{
    switch (policy) {
    case VornQtDatabase::ConflictPolicy::Ignore:
        return "INSERT OR IGNORE INTO ";
    case VornQtDatabase::ConflictPolicy::Replace:
        return "INSERT OR REPLACE INTO ";
    case VornQtDatabase::ConflictPolicy::Abort:
        break;
    }
    return "INSERT OR ABORT INTO ";
}

// Extended result codes keep the primary code in their low byte. SQLITE_CORRUPT_VTAB, for example,
// is 267, and 267 & 0xff is 11, which is SQLITE_CORRUPT; comparing the full code would miss it.
bool IsCorruptionCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

// A prepared statement that finalizes itself.
class VornQtDatabase::Statement
{
public:
    // A failed prepare does not throw. It leaves the statement pointer null and the reason in
    // PrepareCode, which callers test before they bind or step.
    Statement(sqlite3* db, const std::string& sql)
        : m_code(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr))
    {
    }
    // Finalizing a null pointer does nothing, so this also holds after a failed prepare.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int PrepareCode() const { return m_code; }
    sqlite3_stmt* get() const { return m_stmt; }

    // Parameter indexes start at 1, unlike the indexes of Column, which start at 0. The result is
    // an SQLite code, with SQLITE_MISUSE for a type outside the enum.
    int Bind(int index, const VornQtDatabaseValue& value)
    {
        switch (value.GetType()) {
        case VornQtDatabaseValue::Type::Null:
            return sqlite3_bind_null(m_stmt, index);
        case VornQtDatabaseValue::Type::Integer:
            return sqlite3_bind_int64(m_stmt, index, value.ToInt64());
        case VornQtDatabaseValue::Type::Real:
            return sqlite3_bind_double(m_stmt, index, value.ToDouble());
        case VornQtDatabaseValue::Type::Text: {
            const std::string text = value.ToText();
            // The text is a local that dies on return, so SQLITE_TRANSIENT makes SQLite take its
            // own copy. Passing the size keeps text that contains zero bytes whole.
            return sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
        return SQLITE_MISUSE;
    }

    // Valid only while the last step gave a row. The type comes from the stored value, not from
    // the column's declaration.
    VornQtDatabaseValue Column(int index) const
    {
        switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            return VornQtDatabaseValue(static_cast<int64_t>(sqlite3_column_int64(m_stmt, index)));
        case SQLITE_FLOAT:
            return VornQtDatabaseValue(sqlite3_column_double(m_stmt, index));
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The pointer is fetched before the size, the order SQLite asks for. A zero-length
            // blob gives a null pointer, which must not reach the string constructor, so it
            // becomes an empty string. Blobs and text both come back as text values.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
            const int size = sqlite3_column_bytes(m_stmt, index);
            return VornQtDatabaseValue(bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string());
        }
        default:
            return VornQtDatabaseValue();
        }
    }

private:
    // Must stay declared before m_code. Members are initialized in declaration order, and the
    // prepare call that fills m_code also writes this pointer; the other way round, the nullptr
    // initializer would wipe the prepared statement.
    sqlite3_stmt* m_stmt = nullptr;
    int m_code;
};

namespace {

// " WHERE "a" = ?1 AND …", numbering parameters from `first`.
std::string WhereClause(const std::vector<VornQtDatabaseCondition>& where, int first)
{
    // No conditions give an empty string, so callers append the result unconditionally. Two
    // conditions with first = 1 give the shape WHERE "a" >= ?1 AND "b" < ?2, and the caller binds
    // the values in that same order. A condition whose value is null matches no row, since an SQL
    // comparison with null is never true.
    std::string sql;
    for (std::size_t i = 0; i < where.size(); ++i) {
        sql += i == 0 ? " WHERE " : " AND ";
        sql += Quoted(where[i].column) + OperatorText(where[i].op) + '?' + std::to_string(first + int(i));
    }
    return sql;
}

} // namespace

VornQtDatabase::VornQtDatabase() = default;

VornQtDatabase::~VornQtDatabase()
{
    Close();
}

// Accepts 1 to 64 ASCII letters, digits and underscores, not starting with a digit. The ranges are
// spelled out so that the result does not depend on the locale, and bytes of non-ASCII characters
// fail them all.
bool VornQtDatabase::IsValidIdentifier(const std::string& name)
{
    if (name.empty() || name.size() > kMaxIdentifierLength)
        return false;
    if (name.front() >= '0' && name.front() <= '9')
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    // SQLite keeps its own tables under this prefix, in any letter case.
    if (name.size() >= 7) {
        // Only this copy is lowered, and just for A to Z: SQLite_x yields sqlite_ and is refused,
        // while sqlitex passes because its seventh character is not an underscore.
        std::string prefix = name.substr(0, 7);
        for (char& c : prefix)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (prefix == "sqlite_")
            return false;
    }
    return true;
}

// Allowing no slash or backslash keeps the joined path directly inside the chosen folder:
// cache-1.db passes, a/b.db does not.
bool VornQtDatabase::IsValidFileName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool VornQtDatabase::Open(const std::string& directory, const std::string& fileName)
{
    // Whatever was open is closed first, even if the new request is then refused, so a failed Open
    // leaves the object without a database.
    Close();
    m_corrupt = false;
    if (directory.empty())
        return Fail("no directory given for the database");
    if (!IsValidFileName(fileName))
        return Fail("invalid database file name \"" + fileName + "\"");

    namespace fs = std::filesystem;
    // Both strings are taken as UTF-8 and the joined path is turned back into UTF-8, which is the
    // encoding sqlite3_open_v2 expects for file names on every platform.
    const fs::path folder = fs::u8path(directory);
    m_path = (folder / fs::u8path(fileName)).u8string();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        // create_directories also returns false when the folder already exists, so the second look
        // accepts one that appeared in the meantime. Permissions are set only on this branch; a
        // folder that was there from the start keeps its own.
        if (!fs::create_directories(folder, error) && !fs::is_directory(folder))
            return Fail("cannot create the directory " + directory + ": " + error.message());
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }

    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX gives up SQLite's own locking of the connection, which is why two
    // threads must not use one object at the same time.
    const int code = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                     nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message has to be read
        // from it before it is closed; the null case, as when memory runs out, uses the generic
        // text for the code.
        m_lastError = "cannot open " + m_path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        m_corrupt = IsCorruptionCode(code);
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another connection is waited for up to 2000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, 2000);
    // Opening is lazy: reading the schema is what finds a file that is no database.
    if (!Execute("SELECT count(*) FROM sqlite_schema")) {
        const bool corrupt = m_corrupt;
        const std::string error = m_lastError;
        // Dropping the handle makes IsValid false after this failure, while the error text and the
        // corruption flag remain for the caller to read.
        Close();
        m_corrupt = corrupt;
        m_lastError = error;
        return false;
    }
    return true;
}

void VornQtDatabase::Close()
{
    // Clearing the pointer makes a second call harmless, as when the destructor follows an
    // explicit Close. The statements are locals of the methods that use them, so none is still
    // alive here.
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// False has two meanings: the table is absent, which leaves the last error as it was, or the
// lookup failed, which sets it.
bool VornQtDatabase::IsTableExist(const std::string& table)
{
    if (!m_db)
        return Fail("the database is not open");
    if (!IsValidIdentifier(table))
        return Fail("invalid table name");
    Statement statement(m_db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    if (statement.PrepareCode() != SQLITE_OK)
        return FailWithDatabase("cannot look up a table", statement.PrepareCode());
    statement.Bind(1, VornQtDatabaseValue(table));
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        return FailWithDatabase("cannot look up a table", step);
    return false;
}

bool VornQtDatabase::CreateTable(const VornQtDatabaseTableSchema& schema)
{
    if (!m_db)
        return Fail("the database is not open");
    if (schema.columns.empty())
        return Fail("a table needs columns");
    std::vector<std::string> names;
    // Types are checked before any SQL is built, because appending the null pointer TypeName gives
    // for an untyped column would be undefined behaviour.
    for (const auto& column : schema.columns) {
        if (!TypeName(column.type))
            return Fail("column " + column.name + " has no type");
        names.push_back(column.name);
    }
    // This checks only the form of the key names. A key that names no column of the table is
    // refused by SQLite when the statement runs.
    if (!CheckNames(schema.name, names) || !CheckNames(schema.name, schema.primaryKey))
        return false;

    // Columns id (Integer) and name (Text) with key id give ("id" INTEGER, "name" TEXT, PRIMARY
    // KEY ("id")) STRICT after the table name. An empty key leaves the PRIMARY KEY part out.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + Quoted(schema.name) + " (";
    for (std::size_t i = 0; i < schema.columns.size(); ++i)
        sql += (i ? ", " : "") + Quoted(schema.columns[i].name) + ' ' + TypeName(schema.columns[i].type);
    if (!schema.primaryKey.empty()) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < schema.primaryKey.size(); ++i)
            sql += (i ? ", " : "") + Quoted(schema.primaryKey[i]);
        sql += ')';
    }
    sql += ") STRICT";
    return Execute(sql);
}

bool VornQtDatabase::InsertBatch(const std::string& table, const std::vector<std::string>& columns,
                                 const std::vector<VornQtDatabaseRow>& rows, ConflictPolicy policy)
{
    // Every check on the arguments comes before BEGIN, so a refusal here has no transaction to
    // undo. An empty batch succeeds without starting one, but only once its names have passed.
    if (!m_db)
        return Fail("the database is not open");
    if (columns.empty())
        return Fail("nothing to insert into");
    if (!CheckNames(table, columns))
        return false;
    for (const auto& row : rows)
        if (row.size() != columns.size())
            return Fail("a row does not match the columns of " + table);
    if (rows.empty())
        return true;

    // Columns a and b give ("a", "b") VALUES (?1, ?2). The text is the same for every row, so one
    // prepared statement serves the whole batch.
    std::string sql = PolicyText(policy) + Quoted(table) + " (";
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + Quoted(columns[i]);
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    sql += ") VALUES (" + values + ')';

    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // after some rows have gone in.
    if (!Execute("BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    {
        // The inner block finalizes the statement before the transaction is committed or rolled
        // back.
        Statement statement(m_db, sql);
        if (statement.PrepareCode() != SQLITE_OK) {
            ok = FailWithDatabase("cannot insert into " + table, statement.PrepareCode());
        }
        for (std::size_t r = 0; ok && r < rows.size(); ++r) {
            for (std::size_t i = 0; ok && i < columns.size(); ++i) {
                const int bound = statement.Bind(int(i) + 1, rows[r][i]);
                if (bound != SQLITE_OK)
                    ok = FailWithDatabase("cannot insert into " + table, bound);
            }
            if (!ok)
                break;
            const int step = sqlite3_step(statement.get());
            if (step != SQLITE_DONE)
                ok = FailWithDatabase("cannot insert into " + table, step);
            // SQLite refuses new bindings on a statement that has been stepped and not reset. Old
            // bindings survive a reset, but the next row overwrites each of them. The error text
            // was taken before this call.
            sqlite3_reset(statement.get());
        }
    }
    if (!ok) {
        const std::string error = m_lastError;
        const bool corrupt = m_corrupt;
        // Runs without Execute so that a failing rollback cannot replace the reason for the failed
        // insert. It can fail harmlessly when SQLite has already rolled back by itself, as it may
        // on a full disk.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_lastError = error;
        m_corrupt = corrupt;
        return false;
    }
    return Execute("COMMIT");
}

std::optional<std::vector<VornQtDatabaseRow>> VornQtDatabase::Query(const std::string& table,
                                                                    const VornQtDatabaseQuery& query)
{
    if (!m_db) {
        Fail("the database is not open");
        return std::nullopt;
    }
    // Selected, filtered and sorted names are gathered into one list so that a single CheckNames
    // call covers every column that reaches the SQL.
    std::vector<std::string> names = query.columns;
    for (const auto& condition : query.where)
        names.push_back(condition.column);
    names.insert(names.end(), query.orderBy.begin(), query.orderBy.end());
    if (query.columns.empty()) {
        Fail("a query needs columns");
        return std::nullopt;
    }
    if (!CheckNames(table, names))
        return std::nullopt;

    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < query.columns.size(); ++i)
        sql += (i ? ", " : "") + Quoted(query.columns[i]);
    sql += " FROM " + Quoted(table) + WhereClause(query.where, 1);
    for (std::size_t i = 0; i < query.orderBy.size(); ++i)
        sql += (i ? ", " : " ORDER BY ") + Quoted(query.orderBy[i]) + (query.descending ? " DESC" : " ASC");
    // The limit takes the number after the last condition: with two conditions it is ?3. A
    // negative limit means no LIMIT clause, while 0 is passed on and gives no rows.
    const int limitIndex = int(query.where.size()) + 1;
    if (query.limit >= 0)
        sql += " LIMIT ?" + std::to_string(limitIndex);

    Statement statement(m_db, sql);
    if (statement.PrepareCode() != SQLITE_OK) {
        FailWithDatabase("cannot query " + table, statement.PrepareCode());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < query.where.size(); ++i)
        statement.Bind(int(i) + 1, query.where[i].value);
    if (query.limit >= 0)
        statement.Bind(limitIndex, VornQtDatabaseValue(query.limit));

    std::vector<VornQtDatabaseRow> rows;
    const int count = int(query.columns.size());
    for (;;) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            FailWithDatabase("cannot query " + table, step);
            // Rows already read are discarded, so a caller never mistakes part of a result for all
            // of it.
            return std::nullopt;
        }
        VornQtDatabaseRow row;
        row.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(statement.Column(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<VornQtDatabaseValue> VornQtDatabase::Min(const std::string& table, const std::string& column,
                                                       const std::vector<VornQtDatabaseCondition>& where)
{
    return Extreme("min", table, column, where);
}

std::optional<VornQtDatabaseValue> VornQtDatabase::Max(const std::string& table, const std::string& column,
                                                       const std::vector<VornQtDatabaseCondition>& where)
{
    return Extreme("max", table, column, where);
}

// The function name goes into the SQL unchecked, so it must stay a fixed literal, as the min and
// max passed by the two callers are.
std::optional<VornQtDatabaseValue> VornQtDatabase::Extreme(const char* function, const std::string& table,
                                                           const std::string& column,
                                                           const std::vector<VornQtDatabaseCondition>& where)
{
    if (!m_db) {
        Fail("the database is not open");
        return std::nullopt;
    }
    std::vector<std::string> names{column};
    for (const auto& condition : where)
        names.push_back(condition.column);
    if (!CheckNames(table, names))
        return std::nullopt;

    const std::string sql =
        std::string("SELECT ") + function + '(' + Quoted(column) + ") FROM " + Quoted(table) + WhereClause(where, 1);
    Statement statement(m_db, sql);
    if (statement.PrepareCode() != SQLITE_OK) {
        FailWithDatabase("cannot read " + table, statement.PrepareCode());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < where.size(); ++i)
        statement.Bind(int(i) + 1, where[i].value);
    const int step = sqlite3_step(statement.get());
    // An aggregate without GROUP BY yields one row even when nothing matches, with null in it, so
    // any other step result is a failure.
    if (step != SQLITE_ROW) {
        FailWithDatabase("cannot read " + table, step);
        return std::nullopt;
    }
    return statement.Column(0);
}

bool VornQtDatabase::CheckNames(const std::string& table, const std::vector<std::string>& columns)
{
    if (!IsValidIdentifier(table))
        return Fail("invalid table name");
    for (const auto& column : columns)
        if (!IsValidIdentifier(column))
            return Fail("invalid column name in " + table);
    return true;
}

// Needs an open handle. On success the previous error and corruption flag stay untouched.
bool VornQtDatabase::Execute(const std::string& sql)
{
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    if (code == SQLITE_OK)
        return true;
    // The message belongs to the caller of sqlite3_exec, so it is copied before being freed. It
    // can be null, and then the generic text for the code is used.
    m_lastError = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    m_corrupt = IsCorruptionCode(code);
    return false;
}

// For failures found without asking SQLite, which therefore say nothing about the file: the
// corruption flag is cleared. The constant false lets callers report and return in one statement.
bool VornQtDatabase::Fail(const std::string& what)
{
    m_lastError = what;
    m_corrupt = false;
    return false;
}

// Call it straight after the failing SQLite call, since sqlite3_errmsg describes the connection's
// most recent one.
bool VornQtDatabase::FailWithDatabase(const std::string& what, int code)
{
    m_lastError = what + ": " + sqlite3_errmsg(m_db);
    m_corrupt = IsCorruptionCode(code);
    return false;
}
