#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "services/SqlConnection.h"
#include "services/Status.h"

namespace services {

class SqliteDb;

class SqliteStatement final : public SqlStatement {
public:
    ~SqliteStatement() override;

    using SqlStatement::Bind;
    SqliteStatement& Bind(int index, std::int64_t value) override;
    SqliteStatement& Bind(int index, double value) override;
    SqliteStatement& Bind(int index, std::string_view text) override;
    SqliteStatement& BindBlob(int index, std::string_view bytes) override;
    SqliteStatement& BindNull(int index) override;

    bool Step() override;
    Status Run() override;

    ColumnKind ColumnType(int column) const override;
    std::int64_t ColumnInt(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    double ColumnDouble(int column) const override { return sqlite3_column_double(m_stmt, column); }
    std::string ColumnText(int column) const override;

private:
    friend class SqliteDb;
    SqliteStatement(SqliteDb& db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    void Reset();
    void EndUse() override { sqlite3_reset(m_stmt); }
    SqliteDb& m_db;
    sqlite3_stmt* m_stmt;
};

// One connection to the database file. Not shared between threads without a lock.
class SqliteDb final : public SqlConnection {
public:
    static Result<std::unique_ptr<SqliteDb>> Open(const std::string& file, bool readOnly = false);
    ~SqliteDb() override;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    Status Exec(std::string_view sql) override;
    StatementHandle Prepare(std::string_view sql) override;
    std::int64_t Changes() const override { return sqlite3_changes64(m_db); }
    // BEGIN IMMEDIATE: the write lock is taken at once, so no two writers
    // deadlock upgrading their reads.
    Status BeginWrite() override { return Exec("BEGIN IMMEDIATE"); }
    sqlite3* Raw() const { return m_db; }
    Status LastError(std::string_view what) const;
    // Whole-file check; "ok" when the file is sound.
    std::string IntegrityCheck();

private:
    explicit SqliteDb(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> m_statements;
};

using SqliteTransaction = SqlTransaction;

}  // namespace services
