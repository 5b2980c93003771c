#pragma once

#include "VornQtDatabaseTable.h"
#include "VornQtDatabaseValue.h"
#include "vornqtdatabase_export.h"

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// A local table store in one SQLite file. Tables are created from a schema and always
// typed strictly; rows go in and come out as typed values; every value of a statement is a
// bound parameter and every name is checked against the identifier rule of
// VornQtDatabaseTable.h, so no text from outside can change what a statement does.
//
// Failures give false or nothing, with GetLastError. IsCorrupt tells a file that is not a
// database, or is damaged, apart from other failures, so that an owner keeping a cache can
// replace it. Use one object from one thread at a time.
class VORNQTDATABASE_EXPORT VornQtDatabase
{
public:
    enum class ConflictPolicy {
        Abort,   // the whole batch fails and nothing of it stays
        Ignore,  // the row already stored stays
        Replace, // the new row takes its place
    };

    VornQtDatabase();
    ~VornQtDatabase();
    VornQtDatabase(const VornQtDatabase&) = delete;
    VornQtDatabase& operator=(const VornQtDatabase&) = delete;

    // Opens, or creates, `fileName` in `directory`, making the directory (owner-only) when it
    // is missing. The file name is a plain name: letters, digits, ".", "_" and "-", not "."
    // or "..". A file that is not a database fails with IsCorrupt set.
    bool Open(const std::string& directory, const std::string& fileName);
    void Close();
    bool IsValid() const { return m_db != nullptr; }
    // The path of the open file, or of the last one asked for.
    std::string GetFilePath() const { return m_path; }

    bool IsTableExist(const std::string& table);
    // Creates the table unless one of that name exists (which is left as it is).
    bool CreateTable(const VornQtDatabaseTableSchema& schema);
    // Inserts the rows, each holding one value per column in `columns`, all or none.
    bool InsertBatch(const std::string& table, const std::vector<std::string>& columns,
                     const std::vector<VornQtDatabaseRow>& rows, ConflictPolicy policy);
    // The matching rows, or nothing on a failure (an empty list is a success).
    std::optional<std::vector<VornQtDatabaseRow>> Query(const std::string& table, const VornQtDatabaseQuery& query);
    // The least or greatest value of `column` among the matching rows: a null value when no
    // row matches, nothing on a failure.
    std::optional<VornQtDatabaseValue> Min(const std::string& table, const std::string& column,
                                           const std::vector<VornQtDatabaseCondition>& where = {});
    std::optional<VornQtDatabaseValue> Max(const std::string& table, const std::string& column,
                                           const std::vector<VornQtDatabaseCondition>& where = {});

    std::string GetLastError() const { return m_lastError; }
    bool IsCorrupt() const { return m_corrupt; }

    static bool IsValidIdentifier(const std::string& name);
    static bool IsValidFileName(const std::string& name);

private:
    class Statement;

    std::optional<VornQtDatabaseValue> Extreme(const char* function, const std::string& table,
                                               const std::string& column,
                                               const std::vector<VornQtDatabaseCondition>& where);
    bool CheckNames(const std::string& table, const std::vector<std::string>& columns);
    bool Execute(const std::string& sql);
    bool Fail(const std::string& what);
    bool FailWithDatabase(const std::string& what, int code);

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_lastError;
    bool m_corrupt = false;
};
