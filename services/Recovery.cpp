/*
 * Rebuilds a damaged SQLite database by copying the rows that can still be read into a new file
 * with the current schema. RecoverIfDamaged checks the file, sets it aside, has RecoverDatabase
 * build the replacement under a temporary name and renames that into place. The copy goes table by
 * table in one transaction; a table whose scan breaks off is scanned again from its other end.
 */
#include "services/Recovery.h"

#include <filesystem>
#include <set>
#include <vector>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "services/DamagedFile.h"
#include "services/Schema.h"
#include "services/Sqlite.h"

namespace services {

namespace {

// Rebuilt from the tree itself when the file is opened (TreeStore::SyncIndexes).
const std::set<std::string> DerivedTables = {"tree_index", "tree_index_spec"};

// Finalizes the statement on every way out. A failed preparation is kept for Prepared() to report,
// since a damaged table may not allow one.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) { m_rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }
    bool Prepared() const { return m_rc == SQLITE_OK; }
    sqlite3_stmt* Raw() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// SQLite usually gives a handle even when opening fails, and it must still be closed; null is
// accepted. Statements on it have to be finalized first, or sqlite3_close refuses.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";  // our own table and column names: never quotes inside
}

// The suffix follows each name because a direction in ORDER BY applies to one column only: a and b
// with " DESC" give "a" DESC, "b" DESC.
std::string Joined(const std::vector<std::string>& names, const std::string& separator, const std::string& suffix) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : separator) + Quoted(name) + suffix;
    }
    return text;
}

// A table that is missing or cannot be read gives an empty set, which CopyTable takes as nothing
// to copy.
std::set<std::string> SourceColumns(sqlite3* source, const std::string& table) {
    std::set<std::string> columns;
    Statement query(source, "SELECT name FROM pragma_table_info('" + table + "')");
    while (query.Prepared() && sqlite3_step(query.Raw()) == SQLITE_ROW) {
        if (const unsigned char* name = sqlite3_column_text(query.Raw(), 0)) {
            columns.insert(reinterpret_cast<const char*>(name));
        }
    }
    return columns;
}

// Copies the rows one scan of the table reaches; false when the scan met a part it could not read.
bool CopyScan(sqlite3* source, sqlite3* target, const TableLayout& table, const std::vector<std::string>& columns,
              bool descending, RecoveryReport& report) {
    const std::string direction = descending ? " DESC" : " ASC";
    // Both scans use the same order, reversed, so the second one starts at the far end.
    const std::string order =
        table.keyColumns.empty() ? std::string("rowid") + direction : Joined(table.keyColumns, ", ", direction);
    Statement select(source,
                     "SELECT " + Joined(columns, ", ", "") + " FROM " + Quoted(table.name) + " ORDER BY " + order);
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    // OR IGNORE skips a row that breaks a uniqueness or NOT NULL rule, which lets the second scan
    // meet rows the first one has copied.
    Statement insert(target, "INSERT OR IGNORE INTO " + Quoted(table.name) + "(" + Joined(columns, ", ", "") +
                                 ") VALUES(" + marks + ")");
    if (!select.Prepared() || !insert.Prepared()) {
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.Raw())) == SQLITE_ROW) {
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            // Copies the value with its stored type. Parameters count from 1, columns from 0.
            sqlite3_bind_value(insert.Raw(), i + 1, sqlite3_column_value(select.Raw(), i));
        }
        if (sqlite3_step(insert.Raw()) == SQLITE_DONE) {
            // A row that OR IGNORE skipped adds 0, so it is not counted a second time.
            report.rowsRecovered += static_cast<std::size_t>(sqlite3_changes(target));
        } else {
            ++report.rowsRefused;
        }
        // A statement must be reset before it can be bound again. The old bindings remain, but the
        // next row overwrites all of them.
        sqlite3_reset(insert.Raw());
    }
    // Only SQLITE_DONE means the scan reached the end; a corrupt page ends it with another code.
    return rc == SQLITE_DONE;
}

// Copies only the columns that both the file and the current layout have. The others are left out
// of the INSERT and take the new schema's defaults.
void CopyTable(sqlite3* source, sqlite3* target, const TableLayout& table, RecoveryReport& report) {
    const std::set<std::string> available = SourceColumns(source, table.name);
    std::vector<std::string> columns;
    for (const std::string& column : table.columns) {
        if (available.count(column) != 0) {
            columns.push_back(column);
        }
    }
    const std::size_t before = report.rowsRecovered;
    if (columns.empty()) {
        // Not in the file, or its layout is unreadable: nothing to copy.
        spdlog::info("Recovery: no readable table {}", table.name);
        return;
    }
    if (CopyScan(source, target, table, columns, false, report)) {
        return;
    }
    // If keys 40 to 50 of 100 cannot be read, the first scan brings 1 to 39 and the second 100
    // down to 51. The second result is not checked, as that scan is expected to stop at the same
    // place.
    ++report.tablesDamaged;
    // From the other end up to the bad part: rows already copied are ignored.
    CopyScan(source, target, table, columns, true, report);
    spdlog::info("Recovery: table {} is damaged; {} rows read", table.name, report.rowsRecovered - before);
}

bool HasRow(SqliteDb& db, std::string_view sql) {
    auto query = db.Prepare(sql);
    return query->Step();
}

// The seed is loaded again where the recovered file misses what it brings.
Status ForgetSeedIfIncomplete(SqliteDb& db) {
    // In byte order 0 comes right after /, so the range from 'balance/' up to 'balance0' holds
    // exactly the paths that begin with 'balance/'.
    const bool complete =
        HasRow(db, "SELECT 1 FROM tree_leaf WHERE path >= 'balance/' AND path < 'balance0'") &&
        HasRow(db, "SELECT 1 FROM tree_leaf WHERE path >= 'dailyRewards/' AND path < 'dailyRewards0'") &&
        HasRow(db, "SELECT 1 FROM achievement_defs") && HasRow(db, "SELECT 1 FROM leaderboard_defs");
    return complete ? Status::Ok() : db.Exec("DELETE FROM meta WHERE key = 'seeded'");
}

// A journal left from an earlier file of the same name could be taken by SQLite as belonging to
// the new one. Files that do not exist are no error.
void RemoveWithJournals(const std::string& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(file + suffix, ignored);
    }
}

}  // namespace

Result<RecoveryReport> RecoverDatabase(const std::string& damaged, const std::string& target) {
    RemoveWithJournals(target);
    auto opened = SqliteDb::Open(target);
    if (!opened) {
        return opened.GetStatus();
    }
    SqliteDb& fresh = *opened.Value();
    // The tables must exist with their constraints before the copy, because OR IGNORE relies on
    // them.
    if (Status status = MigrateSchema(fresh); !status) {
        return status;
    }
    Connection source;
    if (sqlite3_open_v2(damaged.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return Status::Error(ErrorCode::Storage, "Cannot read " + damaged + ": " + sqlite3_errmsg(source.db));
    }
    // Read past a page count the file no longer has, and check each cell before using it.
    sqlite3_exec(source.db, "PRAGMA writable_schema=ON; PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);

    RecoveryReport report;
    // Without it each inserted row would be a transaction of its own.
    SqliteTransaction transaction(fresh);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    for (const TableLayout& table : SchemaLayout(CurrentSchemaVersion)) {
        if (DerivedTables.count(table.name) == 0) {
            CopyTable(source.db, fresh.Raw(), table, report);
        }
    }
    if (Status status = ForgetSeedIfIncomplete(fresh); !status) {
        return status;
    }
    if (Status status = transaction.Commit(); !status) {
        return status;
    }
    if (const std::string check = fresh.IntegrityCheck(); check != "ok") {
        return Status::Error(ErrorCode::Storage, "The recovered file fails its check: " + check);
    }
    return report;
}

// There are three outcomes besides success: a sound file returns the default outcome, a file that
// cannot be set aside returns an error, and a failed rebuild returns `failed` with the damaged
// copy named in keptFile.
Result<RecoveredFile> RecoverIfDamaged(const std::string& file, std::chrono::system_clock::time_point now) {
    RecoveredFile outcome;
    const FileCheck check = CheckDatabaseFile(file);
    if (check.state != FileState::Damaged) {
        return outcome;
    }
    spdlog::error("The database {} is damaged ({}); recovering what can be read", file, check.detail);
    Result<std::string> kept = SetDamagedFileAside(file, now);
    if (!kept) {
        return kept.GetStatus();
    }
    outcome.recovered = true;
    outcome.keptFile = kept.Value();
    // Built under another name, so a half-filled database never stands at `file`.
    const std::string building = file + ".recovering";
    Result<RecoveryReport> report = RecoverDatabase(outcome.keptFile, building);
    std::error_code error;
    if (report) {
        std::filesystem::rename(building, file, error);
    }
    // A rename that fails counts like a failed rebuild: the new file is removed and only the kept
    // one remains.
    if (!report || error) {
        spdlog::error("Nothing could be recovered from {}: {}", outcome.keptFile,
                      report ? error.message() : report.Message());
        RemoveWithJournals(building);
        outcome.failed = true;
        return outcome;
    }
    outcome.report = report.Value();
    spdlog::info("Recovered {} rows from {} ({} left out, {} damaged tables)", outcome.report.rowsRecovered,
                 outcome.keptFile, outcome.report.rowsRefused, outcome.report.tablesDamaged);
    return outcome;
}

}  // namespace services
