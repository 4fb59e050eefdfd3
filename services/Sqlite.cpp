#include "services/Sqlite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace services {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_error = Status::Ok();
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_error = m_db.LastError("step");
    }
    return false;
}

Status SqliteStatement::Run() {
    while (Step()) {
    }
    Status result = m_error;
    sqlite3_reset(m_stmt);
    return result;
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

Result<std::unique_ptr<SqliteDb>> SqliteDb::Open(const std::string& file, bool readOnly) {
    if (!readOnly && file != ":memory:") {
        // The file holds password hashes and session tokens: readable by its
        // owner only. SQLite gives its journal and WAL files the same mode.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);  // also a file an earlier build left open to others
            ::close(fd);
        }
    }
    sqlite3* raw = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close(raw);
        return Status::Error(ErrorCode::Storage, "Cannot open database " + file + ": " + message);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 10000);
    return std::unique_ptr<SqliteDb>(new SqliteDb(raw));
}

SqliteDb::~SqliteDb() {
    m_statements.clear();
    sqlite3_close(m_db);
}

Status SqliteDb::LastError(std::string_view what) const {
    return Status::Error(ErrorCode::Storage,
                         std::string("Database ") + std::string(what) + " failed: " + sqlite3_errmsg(m_db));
}

Status SqliteDb::Exec(std::string_view sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        return Status::Error(ErrorCode::Storage, "Database statement failed: " + message);
    }
    return Status::Ok();
}

StatementHandle::~StatementHandle() {
    sqlite3_reset(m_statement->m_stmt);
}

StatementHandle SqliteDb::Prepare(std::string_view sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK) {
            // A statement of our own that does not compile is a programming error.
            spdlog::error("Cannot prepare SQL: {} ({})", sql, sqlite3_errmsg(m_db));
            std::abort();
        }
        it = m_statements.emplace(std::string(sql), std::unique_ptr<SqliteStatement>(new SqliteStatement(*this, stmt)))
                 .first;
    }
    it->second->Reset();
    return StatementHandle(*it->second);
}

std::string SqliteDb::IntegrityCheck() {
    StatementHandle check = Prepare("PRAGMA integrity_check");
    std::string result;
    while (check->Step()) {
        if (!result.empty()) {
            result += "\n";
        }
        result += check->ColumnText(0);
    }
    return result;
}

SqliteTransaction::SqliteTransaction(SqliteDb& db) : m_db(db) {
    m_begun = m_db.Exec("BEGIN IMMEDIATE");
    m_open = m_begun.IsOk();
}

SqliteTransaction::~SqliteTransaction() {
    if (m_open) {
        if (Status undone = m_db.Exec("ROLLBACK"); !undone) {
            spdlog::error("Database rollback failed: {}", undone.Message());
        }
    }
}

Status SqliteTransaction::Commit() {
    if (!m_open) {
        return m_begun.IsOk() ? Status::Error(ErrorCode::Storage, "Transaction already ended") : m_begun;
    }
    Status status = m_db.Exec("COMMIT");
    if (status) {
        m_open = false;
    }
    return status;
}

}  // namespace services
