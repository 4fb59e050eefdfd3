#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "services/Status.h"

namespace services {

class SqliteDb;

// A prepared statement, reset and cleared every time it is handed out.
class SqliteStatement {
public:
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::string_view bytes);
    SqliteStatement& BindNull(int index);

    // True while a row is available; false when done. Errors are kept and
    // reported by Error() (and the step returns false).
    bool Step();
    // Runs the statement to its end.
    Status Run();
    const Status& Error() const { return m_error; }

    int ColumnType(int column) const { return sqlite3_column_type(m_stmt, column); }
    std::int64_t ColumnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double ColumnDouble(int column) const { return sqlite3_column_double(m_stmt, column); }
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const { return ColumnType(column) == SQLITE_NULL; }

private:
    friend class SqliteDb;
    friend class StatementHandle;
    SqliteStatement(SqliteDb& db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    void Reset();
    SqliteDb& m_db;
    sqlite3_stmt* m_stmt;
    Status m_error;
};

// A statement in use; resetting it when it goes out of scope ends the read
// it holds, so no reader keeps an old view of the file.
class StatementHandle {
public:
    explicit StatementHandle(SqliteStatement& statement) : m_statement(&statement) {}
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    ~StatementHandle();
    SqliteStatement* operator->() const { return m_statement; }
    SqliteStatement& operator*() const { return *m_statement; }

private:
    SqliteStatement* m_statement;
};

// One connection to the database file. Not shared between threads without a lock.
class SqliteDb {
public:
    static Result<std::unique_ptr<SqliteDb>> Open(const std::string& file, bool readOnly = false);
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    ~SqliteDb();

    Status Exec(std::string_view sql);
    // A cached prepared statement for this SQL text, ready for binding.
    StatementHandle Prepare(std::string_view sql);
    std::int64_t Changes() const { return sqlite3_changes64(m_db); }
    sqlite3* Raw() const { return m_db; }
    Status LastError(std::string_view what) const;
    // Whole-file check; "ok" when the file is sound.
    std::string IntegrityCheck();

private:
    explicit SqliteDb(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> m_statements;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb& db);
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    ~SqliteTransaction();
    const Status& Begun() const { return m_begun; }
    Status Commit();

private:
    SqliteDb& m_db;
    Status m_begun;
    bool m_open = false;
};

}  // namespace services
