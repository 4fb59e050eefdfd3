#include "services/Storage.h"

#include "services/PgConnection.h"
#include "services/Sqlite.h"

namespace services {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

Result<std::unique_ptr<SqlConnection>> OpenSqlite(const std::string& file, ConnectionRole role, Durability durability) {
    auto opened = SqliteDb::Open(file);
    if (!opened) {
        return opened.GetStatus();
    }
    std::unique_ptr<SqliteDb> db = std::move(opened).Value();
    if (role == ConnectionRole::Reader) {
        if (Status status = db->Exec("PRAGMA query_only=1"); !status) {
            return status;
        }
        return std::unique_ptr<SqlConnection>(std::move(db));
    }
    if (Status status = db->Exec("PRAGMA journal_mode=WAL"); !status) {
        return status;
    }
    if (Status status =
            db->Exec(durability == Durability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        !status) {
        return status;
    }
    return std::unique_ptr<SqlConnection>(std::move(db));
}

Result<std::unique_ptr<SqlConnection>> OpenPostgres(const std::string& url, ConnectionRole role,
                                                    Durability durability) {
    auto opened = PgConnection::Open(url);
    if (!opened) {
        return opened.GetStatus();
    }
    std::unique_ptr<PgConnection> db = std::move(opened).Value();
    // A commit is acknowledged once it is on disk (the server's default);
    // Normal still survives a killed server process but may lose the last
    // commits on a power cut.
    const char* setting = role == ConnectionRole::Reader   ? "SET default_transaction_read_only = on"
                          : durability == Durability::Full ? "SET synchronous_commit = on"
                                                           : "SET synchronous_commit = off";
    if (Status status = db->Configure(setting); !status) {
        return status;
    }
    // Every statement of the services is short: compiling one (when its plan
    // looks costly, as a window over a big index may) takes longer than any runs.
    if (Status status = db->Configure("SET jit = off"); !status) {
        return status;
    }
    return std::unique_ptr<SqlConnection>(std::move(db));
}

}  // namespace

std::string StorageLocation::Describe() const {
    if (!IsPostgres()) {
        return file;
    }
    // postgresql://user:secret@host/db -> postgresql://user@host/db
    const std::size_t scheme = postgres.find("://");
    const std::size_t at = postgres.find('@');
    if (scheme == std::string::npos || at == std::string::npos) {
        return postgres.substr(0, postgres.find('?'));
    }
    const std::size_t colon = postgres.find(':', scheme + 3);
    std::string shown =
        colon != std::string::npos && colon < at ? postgres.substr(0, colon) + postgres.substr(at) : postgres;
    return shown.substr(0, shown.find('?'));
}

Result<StorageLocation> ParseStorageLocation(std::string_view text) {
    StorageLocation location;
    if (StartsWith(text, "postgresql://") || StartsWith(text, "postgres://")) {
        location.postgres = std::string(text);
        return location;
    }
    location.file = std::string(StartsWith(text, "sqlite:") ? text.substr(7) : text);
    if (location.file.empty()) {
        return Status::Error(ErrorCode::InvalidArgument, "--db sqlite:PATH needs a file name.");
    }
    return location;
}

Result<std::unique_ptr<SqlConnection>> OpenStorage(const StorageLocation& location, ConnectionRole role,
                                                   Durability durability) {
    return location.IsPostgres() ? OpenPostgres(location.postgres, role, durability)
                                 : OpenSqlite(location.file, role, durability);
}

}  // namespace services
