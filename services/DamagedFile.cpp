/*
 * Tells whether a SQLite file is usable and moves a damaged one out of the way under a new name.
 * CheckDatabaseFile opens it read-only and stops at the first problem, going from the version to
 * SQLite's own check and then to the table layout. SetDamagedFileAside does no checking itself; it
 * renames whichever of the database and its journal files exist, so the caller decides when that
 * is right.
 */
#include "services/DamagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <vector>

#include <sqlite3.h>

#include "services/Schema.h"

namespace services {

namespace {

// The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives 11,
// SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Closes the connection on every path out of the check.
struct ReadOnlyConnection {
    // A failed open usually still leaves a handle here that must be closed; closing null does
    // nothing.
    sqlite3* db = nullptr;
    ~ReadOnlyConnection() { sqlite3_close(db); }
};

// Runs `sql` and hands each row's first column to `row`; the SQLite result code.
template <typename RowFn>
int EachRow(sqlite3* db, const char* sql, RowFn row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A failed prepare skips the loop and its code is returned. Otherwise stepping goes on until
    // something other than a row comes back, and SQLITE_DONE is turned into SQLITE_OK at the end.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        row(text ? std::string(reinterpret_cast<const char*>(text)) : std::string(), sqlite3_column_int64(stmt, 0));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

FileCheck Failed(sqlite3* db, int rc, const std::string& what) {
    // The message is copied now because SQLite's text does not outlive the connection. A busy or
    // I/O error yields Unreadable, so only real corruption codes count as damage.
    const std::string detail = what + ": " + sqlite3_errmsg(db);
    return {IsDamageCode(rc) ? FileState::Damaged : FileState::Unreadable, detail};
}

// Every table the file's version promises, with every column of it.
FileCheck CheckTables(sqlite3* db, int version) {
    for (const TableLayout& table : SchemaLayout(version)) {
        std::set<std::string> columns;
        // A table that does not exist gives no rows rather than an error, so it is reported below
        // as lacking its first column. Extra columns are ignored.
        const std::string sql = "SELECT name FROM pragma_table_info('" + table.name + "')";
        if (int rc = EachRow(db, sql.c_str(), [&](const std::string& name, std::int64_t) { columns.insert(name); });
            rc != SQLITE_OK) {
            return Failed(db, rc, "reading the layout of " + table.name);
        }
        for (const std::string& column : table.columns) {
            if (columns.count(column) == 0) {
                return {FileState::Damaged, "table " + table.name + " lacks its column " + column};
            }
        }
    }
    return {FileState::Sound, ""};
}

std::string LocalStamp(std::chrono::system_clock::time_point now) {
    const std::time_t time = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves `from` to `to` unless `to` exists (EEXIST then).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the atomic form: the names were checked free just before.
    std::error_code error;
    if (std::filesystem::exists(to, error)) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

FileCheck CheckDatabaseFile(const std::string& file) {
    std::error_code error;
    // A file that is not there yet has nothing wrong with it; only a failed lookup makes it
    // Unreadable.
    if (!std::filesystem::exists(file, error)) {
        return {error ? FileState::Unreadable : FileState::Sound, error ? error.message() : ""};
    }
    ReadOnlyConnection connection;
    // SQLite reads little or nothing of the file at this point, so one that is not a database
    // typically shows up at the version query below.
    if (int rc = sqlite3_open_v2(file.c_str(), &connection.db, SQLITE_OPEN_READONLY, nullptr); rc != SQLITE_OK) {
        return Failed(connection.db, rc, "opening");
    }
    sqlite3_extended_result_codes(connection.db, 1);
    // Another connection may hold a lock; after two seconds the query fails as busy, which is not
    // taken for damage.
    sqlite3_busy_timeout(connection.db, 2000);
    int version = 0;
    if (int rc = EachRow(connection.db, "PRAGMA user_version",
                         [&](const std::string&, std::int64_t value) { version = static_cast<int>(value); });
        rc != SQLITE_OK) {
        return Failed(connection.db, rc, "reading the version");
    }
    // This must come before the layout check, which knows only the schemas up to the current
    // version.
    if (version > CurrentSchemaVersion) {
        return {FileState::Newer, "schema " + std::to_string(version)};
    }
    std::vector<std::string> problems;
    if (int rc = EachRow(connection.db, "PRAGMA quick_check",
                         [&](const std::string& line, std::int64_t) { problems.push_back(line); });
        rc != SQLITE_OK) {
        return Failed(connection.db, rc, "checking");
    }
    // A sound file gives exactly one row, "ok"; otherwise the rows describe problems, and the
    // first becomes the detail.
    if (problems.size() != 1 || problems.front() != "ok") {
        return {FileState::Damaged, problems.empty() ? std::string("the check gave no answer") : problems.front()};
    }
    return CheckTables(connection.db, version);
}

Result<std::string> SetDamagedFileAside(const std::string& file, std::chrono::system_clock::time_point now) {
    const std::string stamp = file + ".damaged-" + LocalStamp(now);
    // The journal files go first: a -wal left behind would be replayed into the next file of this name.
    const char* const suffixes[] = {"-wal", "-shm", ""};
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // The second attempt adds "-2" and the last one "-100", so several files set aside within
        // one second get separate names.
        const std::string kept = attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt);
        std::error_code error;
        bool taken = false;
        for (const char* suffix : suffixes) {
            // One occupied suffix rules out the whole name, so files of two different databases
            // are never mixed under it.
            taken = taken || std::filesystem::exists(kept + suffix, error);
        }
        if (taken) {
            continue;
        }
        bool raced = false;
        for (const char* suffix : suffixes) {
            const std::string from = file + suffix;
            // The journal files are often absent, for instance after a normal close, so a missing
            // one is no failure.
            if (!std::filesystem::exists(from, error)) {
                continue;
            }
            const int failure = RenameNoReplace(from, kept + suffix);
            if (failure == EEXIST) {
                // The name was taken between the check above and this move, so the next number is
                // tried.
                raced = true;
                break;
            }
            if (failure != 0) {
                return Status::Error(ErrorCode::Storage,
                                     "Cannot move " + from + " to " + kept + suffix + ": " + std::strerror(failure));
            }
            // It holds password hashes and session tokens.
            ::chmod((kept + suffix).c_str(), S_IRUSR | S_IWUSR);
        }
        if (!raced) {
            // This is the new name of the database itself; its journal files carry the same name
            // plus their suffix.
            return kept;
        }
    }
    return Status::Error(ErrorCode::Storage, "No free name to keep the damaged file " + file + " under");
}

}  // namespace services
