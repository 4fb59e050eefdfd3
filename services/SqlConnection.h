#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/Status.h"

namespace services {

// The two storage engines the services run on. Their SQL differs in a few
// places only (typed value columns, placeholders, the write lock); those
// places ask the connection which one it is.
enum class SqlDialect { Sqlite, Postgres };

enum class ColumnKind { Null, Integer, Real, Text, Blob };

// A prepared statement, reset and cleared every time it is handed out.
// Placeholders are written ?1, ?2, ... for both engines.
class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    virtual ~SqlStatement() = default;

    virtual SqlStatement& Bind(int index, std::int64_t value) = 0;
    SqlStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    virtual SqlStatement& Bind(int index, double value) = 0;
    virtual SqlStatement& Bind(int index, std::string_view text) = 0;
    virtual SqlStatement& BindBlob(int index, std::string_view bytes) = 0;
    virtual SqlStatement& BindNull(int index) = 0;

    // True while a row is available; false when done. Errors are kept and
    // reported by Error() (and the step returns false).
    virtual bool Step() = 0;
    // Runs the statement to its end.
    virtual Status Run() = 0;
    const Status& Error() const { return m_error; }

    virtual ColumnKind ColumnType(int column) const = 0;
    virtual std::int64_t ColumnInt(int column) const = 0;
    virtual double ColumnDouble(int column) const = 0;
    virtual std::string ColumnText(int column) const = 0;
    bool ColumnIsNull(int column) const { return ColumnType(column) == ColumnKind::Null; }

protected:
    friend class StatementHandle;
    // Called when the handle that holds the statement goes: ends its read.
    virtual void EndUse() = 0;
    Status m_error;
};

// A statement in use; ending its use when it goes out of scope ends the read
// it holds, so no reader keeps an old view of the data.
class StatementHandle {
public:
    explicit StatementHandle(SqlStatement& statement) : m_statement(&statement) {}
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    ~StatementHandle() { m_statement->EndUse(); }
    SqlStatement* operator->() const { return m_statement; }
    SqlStatement& operator*() const { return *m_statement; }

private:
    SqlStatement* m_statement;
};

// One connection to the storage. Not shared between threads without a lock.
class SqlConnection {
public:
    SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    virtual ~SqlConnection() = default;

    virtual SqlDialect Dialect() const = 0;
    virtual Status Exec(std::string_view sql) = 0;
    // A setting of the session: runs now, and again whenever the connection
    // is opened anew.
    virtual Status Configure(std::string_view sql) { return Exec(sql); }
    // A cached prepared statement for this SQL text, ready for binding.
    virtual StatementHandle Prepare(std::string_view sql) = 0;
    // Rows changed by the last statement that ran to its end.
    virtual std::int64_t Changes() const = 0;
    // Starts a transaction that will write: SQLite takes the file's write
    // lock at once; PostgreSQL takes row locks as it goes.
    virtual Status BeginWrite() = 0;

    // For a writer that sends many statements and reads few rows: from
    // BeginPipeline to EndPipeline, Exec() and Run() only send their
    // statement and return OK (Changes() is not kept). The first error among
    // them fails the next statement that reads rows (Step) and is returned
    // by EndPipeline, which waits for every result; the statements after it
    // did not run. On SQLite, where a statement is a local call, both do
    // nothing and every statement runs at once.
    virtual void BeginPipeline() {}
    virtual Status EndPipeline() { return Status::Ok(); }
};

// BeginWrite ... COMMIT, rolled back unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& db);
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    ~SqlTransaction();
    const Status& Begun() const { return m_begun; }
    Status Commit();

private:
    SqlConnection& m_db;
    Status m_begun;
    bool m_open = false;
};

}  // namespace services
