/*
 * Runs SQL with ?1 style placeholders on PostgreSQL through libpq, one statement at a time or in a
 * pipeline. Prepare translates the text and keeps the statement in a cache; binding stores values
 * locally, and the first Step or Run prepares it on the server and executes it. A generation
 * number, raised on a reconnect, tells a statement whether its server-side copy still exists. In a
 * pipeline, commands go out without waiting and are queued in m_sent, and ReadSent later pairs the
 * server's answers with that queue in order. The first pipeline failure is held until EndPipeline
 * returns it.
 */
#include "services/PgConnection.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <libpq-fe.h>
#include <spdlog/spdlog.h>

namespace services {

namespace {

// Type ids of PostgreSQL's built-in types (pg_type.oid; fixed since 7.x).
constexpr Oid BoolOid = 16;
constexpr Oid ByteaOid = 17;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid TextOid = 25;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid NumericOid = 1700;

// Takes the place of libpq's default notice processor, which would print server notices to stderr.
void IgnoreNotice(void*, const char*) {}

}  // namespace

// Only a ? with a digit right after it is a placeholder, so a lone ? passes through unchanged. For
// a = ?2 AND b = '?1' the output is a = $2 AND b = '?1', the highest number is 2 and `used`
// becomes {false, true}.
std::string ToPostgresPlaceholders(std::string_view sql, int* parameters, std::vector<bool>* used) {
    std::string out;
    out.reserve(sql.size());
    int highest = 0;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote != 0) {
            // A doubled quote needs no case of its own: in 'it''s ?1' the second quote closes the
            // text and the third opens it again, so ?1 is still copied as it stands.
            if (c == quote) {
                quote = 0;
            }
            out += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            int number = 0;
            out += '$';
            // Looks one character ahead, so the loop ends with i on the last digit and the outer
            // ++i steps past it. ?12 gives number 12 and the text $12.
            while (i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
                number = number * 10 + (sql[i + 1] - '0');
                out += sql[++i];
            }
            highest = std::max(highest, number);
            if (used != nullptr) {
                // Numbers may come in any order, so the vector only grows: ?3 makes three entries
                // and a later ?1 must not cut them back to one.
                used->resize(std::max<std::size_t>(used->size(), static_cast<std::size_t>(number)));
                (*used)[static_cast<std::size_t>(number - 1)] = true;
            }
            continue;
        }
        out += c;
    }
    if (parameters != nullptr) {
        *parameters = highest;
    }
    return out;
}

// `parameters` fixes the size of both value vectors for the statement's whole life. A value that
// is not bound stays empty and is sent as NULL.
PgStatement::PgStatement(PgConnection& db, std::string name, std::string sql, int parameters, std::vector<bool> used)
    : m_db(db),
      m_name(std::move(name)),
      m_sql(std::move(sql)),
      m_used(std::move(used)),
      m_values(static_cast<std::size_t>(parameters)),
      m_binary(static_cast<std::size_t>(parameters), 0) {}

PgStatement::~PgStatement() {
    PQclear(m_result);
}

// Frees the rows and lets the next Step execute again. The bound values, m_error and the
// server-side copy stay.
void PgStatement::EndUse() {
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    m_executed = false;
}

// Prepare calls this whenever it hands the statement out, so neither values nor an error from the
// previous use reach the next one. m_preparedOn is kept, which is what makes the server-side copy
// reusable.
void PgStatement::Reset() {
    EndUse();
    for (auto& value : m_values) {
        value.reset();
    }
    std::fill(m_binary.begin(), m_binary.end(), 0);
    m_error = Status::Ok();
}

// Indexes start at 1, as in the SQL text, and one outside the statement's parameters is ignored;
// the other binders follow the same rule. The number travels as decimal text, which the server
// reads as the type it inferred.
PgStatement& PgStatement::Bind(int index, std::int64_t value) {
    if (index >= 1 && static_cast<std::size_t>(index) <= m_values.size()) {
        m_values[static_cast<std::size_t>(index - 1)] = std::to_string(value);
        // Set back to 0 because the same index may have held a blob since the last Reset.
        m_binary[static_cast<std::size_t>(index - 1)] = 0;
    }
    return *this;
}

PgStatement& PgStatement::Bind(int index, double value) {
    if (index >= 1 && static_cast<std::size_t>(index) <= m_values.size()) {
        // The longest result, such as -1.7976931348623157e+308, has 24 characters, so it fits with
        // its terminator.
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);  // round-trips every double
        m_values[static_cast<std::size_t>(index - 1)] = text;
        m_binary[static_cast<std::size_t>(index - 1)] = 0;
    }
    return *this;
}

PgStatement& PgStatement::Bind(int index, std::string_view text) {
    if (index >= 1 && static_cast<std::size_t>(index) <= m_values.size()) {
        m_values[static_cast<std::size_t>(index - 1)] = std::string(text);
        m_binary[static_cast<std::size_t>(index - 1)] = 0;
    }
    return *this;
}

// Format 1 makes libpq send the bytes as they are, with the length from Values, so zero bytes
// survive and no bytea escaping is needed.
PgStatement& PgStatement::BindBlob(int index, std::string_view bytes) {
    if (index >= 1 && static_cast<std::size_t>(index) <= m_values.size()) {
        m_values[static_cast<std::size_t>(index - 1)] = std::string(bytes);
        m_binary[static_cast<std::size_t>(index - 1)] = 1;
    }
    return *this;
}

// An empty optional becomes a null pointer in Values, which libpq sends as SQL NULL whatever the
// format flag says.
PgStatement& PgStatement::BindNull(int index) {
    if (index >= 1 && static_cast<std::size_t>(index) <= m_values.size()) {
        m_values[static_cast<std::size_t>(index - 1)].reset();
    }
    return *this;
}

// The pointers lead into m_values and hold only until the next bind or Reset. libpq uses the
// lengths for binary values only; text ends at its zero byte.
std::vector<const char*> PgStatement::Values(std::vector<int>& lengths) const {
    std::vector<const char*> values(m_values.size());
    lengths.assign(m_values.size(), 0);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        values[i] = m_values[i] ? m_values[i]->data() : nullptr;
        lengths[i] = m_values[i] ? static_cast<int>(m_values[i]->size()) : 0;
    }
    return values;
}

std::vector<unsigned int> PgStatement::ParameterTypes() const {
    // A number the text skips cannot be typed from its use: declare it text.
    std::vector<Oid> types(m_values.size(), 0);
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Type 0 lets the server infer the type. A text that uses $1 and $3 but not $2 gives {0,
        // 25, 0}.
        types[i] = i < m_used.size() && m_used[i] ? 0 : TextOid;
    }
    return types;
}

bool PgStatement::Execute() {
    // Set before anything can fail, so a Step after a failure returns false instead of running the
    // statement again.
    m_executed = true;
    // Must come before the generation check: a reconnect raises m_generation, and that is what
    // makes the statement be prepared again.
    if (!m_db.EnsureConnected()) {
        m_error = m_db.LastError("connection");
        return false;
    }
    // A statement prepared on generation 1 is prepared anew once the connection is at 2. Its old
    // name is free there, because prepared statements end with their server session.
    if (m_preparedOn != m_db.m_generation) {
        const std::vector<Oid> types = ParameterTypes();
        PGresult* prepared =
            PQprepare(m_db.m_conn, m_name.c_str(), m_sql.c_str(), static_cast<int>(types.size()), types.data());
        const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        if (!ok) {
            // Built before PQclear, since the message text belongs to the result.
            m_error = Status::Error(ErrorCode::Storage,
                                    std::string("Cannot prepare SQL: ") + PQresultErrorMessage(prepared) + m_sql);
        }
        PQclear(prepared);
        if (!ok) {
            spdlog::error("{}", m_error.Message());
            return false;
        }
        m_preparedOn = m_db.m_generation;
    }
    std::vector<int> lengths;
    const std::vector<const char*> values = Values(lengths);
    // The final 0 asks for rows as text, which the Column methods parse.
    m_result = PQexecPrepared(m_db.m_conn, m_name.c_str(), static_cast<int>(values.size()), values.data(),
                              lengths.data(), m_binary.data(), 0);
    const ExecStatusType status = PQresultStatus(m_result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        // The count comes as text: an UPDATE of three rows gives "3", while a command without a
        // count, such as CREATE TABLE, gives an empty string and so 0.
        const char* changed = PQcmdTuples(m_result);
        m_db.m_changes = changed != nullptr && *changed != '\0' ? std::atoll(changed) : 0;
        return true;
    }
    // A null result means libpq got no answer to keep, so the reason is taken from the connection.
    m_error = Status::Error(ErrorCode::Storage,
                            std::string("Database step failed: ") +
                                (m_result ? PQresultErrorMessage(m_result) : PQerrorMessage(m_db.m_conn)));
    return false;
}

// Sends without waiting. It does not try to reconnect, because a new connection would lose the
// pipeline and what was already sent on it. The entries must be noted in the order of sending:
// preparation first, then execution.
bool PgStatement::Send(bool rows) {
    m_executed = true;
    if (m_preparedOn != m_db.m_generation) {
        const std::vector<Oid> types = ParameterTypes();
        if (PQsendPrepare(m_db.m_conn, m_name.c_str(), m_sql.c_str(), static_cast<int>(types.size()), types.data()) ==
            0) {
            m_error = m_db.LastError("send");
            m_db.NotePipelineError(m_error);
            return false;
        }
        m_db.NoteSent({this, nullptr});
        // Marked before the server has answered, so a second run in the same pipeline sends only
        // the execution.
        m_preparedOn = m_db.m_generation;
    }
    std::vector<int> lengths;
    const std::vector<const char*> values = Values(lengths);
    if (PQsendQueryPrepared(m_db.m_conn, m_name.c_str(), static_cast<int>(values.size()), values.data(), lengths.data(),
                            m_binary.data(), 0) == 0) {
        m_error = m_db.LastError("send");
        m_db.NotePipelineError(m_error);
        return false;
    }
    // Without `rows` both pointers are null, and ReadSent only checks the result for an error.
    m_db.NoteSent({nullptr, rows ? this : nullptr});
    return true;
}

// The first call executes, and each call moves on one row: two rows give true, true, false. A
// command without rows and a failed one both give false at once; Run is what returns the error.
bool PgStatement::Step() {
    if (!m_executed) {
        if (m_db.m_pipelined) {
            if (!Send(true)) {
                return false;
            }
            // The row is needed now, so everything sent before it is read as well.
            m_db.ReadSent();
            if (!m_error) {
                return false;
            }
        } else if (!Execute()) {
            return false;
        }
    }
    if (m_result == nullptr || PQresultStatus(m_result) != PGRES_TUPLES_OK) {
        return false;
    }
    ++m_row;
    return m_row < PQntuples(m_result);
}

Status PgStatement::Run() {
    if (m_db.m_pipelined) {
        // The result is read with the others: an error shows at the next read or at the pipeline's end.
        Status sent = Send(false) ? Status::Ok() : m_error;
        // Clears m_executed, so the cached statement can be bound and sent again in the same
        // pipeline.
        EndUse();
        return sent;
    }
    while (Step()) {
    }
    Status result = m_error;
    EndUse();
    return result;
}

// Null stands both for SQL NULL and for no current row, as before the first Step or after the last
// row. PQgetvalue alone would give an empty string for NULL. The text belongs to m_result and is
// gone after EndUse.
const char* PgStatement::Cell(int column) const {
    if (m_result == nullptr || m_row < 0 || m_row >= PQntuples(m_result) || column >= PQnfields(m_result)) {
        return nullptr;
    }
    return PQgetisnull(m_result, m_row, column) ? nullptr : PQgetvalue(m_result, m_row, column);
}

ColumnKind PgStatement::ColumnType(int column) const {
    if (Cell(column) == nullptr) {
        return ColumnKind::Null;
    }
    switch (PQftype(m_result, column)) {
        case BoolOid:
        case Int2Oid:
        case Int4Oid:
        case Int8Oid:
            return ColumnKind::Integer;
        case Float4Oid:
        case Float8Oid:
        // The sum of a bigint column is NUMERIC in PostgreSQL, so it reports Real even when it is
        // whole.
        case NumericOid:
            return ColumnKind::Real;
        case ByteaOid:
            return ColumnKind::Blob;
        default:
            return ColumnKind::Text;
    }
}

std::int64_t PgStatement::ColumnInt(int column) const {
    const char* cell = Cell(column);
    if (cell == nullptr) {
        return 0;
    }
    // Booleans arrive as t or f, which strtoll would turn into 0 both times.
    if (PQftype(m_result, column) == BoolOid) {
        return *cell == 't' ? 1 : 0;
    }
    // Stops at the first character that is no digit, so a NUMERIC 12.50 reads as 12.
    return std::strtoll(cell, nullptr, 10);
}

double PgStatement::ColumnDouble(int column) const {
    const char* cell = Cell(column);
    return cell == nullptr ? 0.0 : std::strtod(cell, nullptr);
}

std::string PgStatement::ColumnText(int column) const {
    const char* cell = Cell(column);
    return cell == nullptr ? std::string()
                           : std::string(cell, static_cast<std::size_t>(PQgetlength(m_result, m_row, column)));
}

Result<std::unique_ptr<PgConnection>> PgConnection::Open(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
        // The message may repeat the host but never the password.
        std::string message = conn ? PQerrorMessage(conn) : "out of memory";
        // A failed connection still has to be freed, and PQfinish accepts null.
        PQfinish(conn);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
            message.pop_back();
        }
        return Status::Error(ErrorCode::Storage, "Cannot connect to PostgreSQL: " + message);
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // The constructor is private, so make_unique cannot reach it. From here on `db` owns the
    // connection, and an early return closes it.
    std::unique_ptr<PgConnection> db(new PgConnection(conn));
    // Text compares byte by byte and numbers print exactly, as on SQLite.
    if (Status status = db->Configure("SET client_encoding = 'UTF8'; SET extra_float_digits = 3"); !status) {
        return status;
    }
    return db;
}

PgConnection::~PgConnection() {
    m_statements.clear();
    PQfinish(m_conn);
}

bool PgConnection::EnsureConnected() {
    // PQstatus only looks at libpq's local state. A drop shows after a call has failed on it, so
    // that statement fails and the next one reconnects.
    if (PQstatus(m_conn) == CONNECTION_OK) {
        return true;
    }
    return Reopen();
}

bool PgConnection::Reopen() {
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        return false;
    }
    // Makes every m_preparedOn out of date at once, without visiting the statements.
    ++m_generation;
    spdlog::info("Reconnected to PostgreSQL");
    // SET values end with the server session, so they are run again in the order they were given.
    // One that fails is logged and the connection is used all the same.
    for (const std::string& setting : m_settings) {
        if (Status status = Exec(setting); !status) {
            spdlog::error("{}", status.Message());
        }
    }
    return true;
}

Status PgConnection::Configure(std::string_view sql) {
    m_settings.emplace_back(sql);
    return Exec(sql);
}

Status PgConnection::LastError(std::string_view what) const {
    return Status::Error(ErrorCode::Storage,
                         std::string("Database ") + std::string(what) + " failed: " + PQerrorMessage(m_conn));
}

// Outside a pipeline the text may hold several statements separated by semicolons, as the settings
// in Open do. In a pipeline libpq takes one statement per call.
Status PgConnection::Exec(std::string_view sql) {
    if (m_pipelined) {
        if (PQsendQueryParams(m_conn, std::string(sql).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 0) {
            Status error = LastError("send");
            NotePipelineError(error);
            return error;
        }
        NoteSent({});
        return Status::Ok();
    }
    if (!EnsureConnected()) {
        return LastError("connection");
    }
    // Copied because a string_view need not end in a zero byte, which libpq requires.
    PGresult* result = PQexec(m_conn, std::string(sql).c_str());
    const ExecStatusType status = PQresultStatus(result);
    Status outcome = Status::Ok();
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        outcome =
            Status::Error(ErrorCode::Storage, std::string("Database statement failed: ") +
                                                  (result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)));
    }
    PQclear(result);
    return outcome;
}

// Reconnects first because Send does not. If pipeline mode cannot be entered, m_pipelined stays
// false, statements run one at a time, and EndPipeline returns Ok.
void PgConnection::BeginPipeline() {
    if (!m_pipelined && EnsureConnected() && PQenterPipelineMode(m_conn) == 1) {
        m_pipelined = true;
        m_pipelineError = Status::Ok();
    }
}

Status PgConnection::EndPipeline() {
    if (!m_pipelined) {
        return Status::Ok();
    }
    if (PQpipelineSync(m_conn) == 1) {
        ReadSent();
        // What follows the last command's results is the sync point's.
        while (PGresult* result = PQgetResult(m_conn)) {
            // The sync result has to be consumed here, because PQexitPipelineMode refuses while
            // results are pending.
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync) {
                break;
            }
        }
    } else {
        NotePipelineError(LastError("pipeline sync"));
        m_sent.clear();
    }
    if (PQexitPipelineMode(m_conn) != 1) {
        // Results still pending: only a broken connection leaves any. The next statement opens a new one.
        NotePipelineError(LastError("pipeline end"));
        Reopen();
    }
    m_pipelined = false;
    return std::exchange(m_pipelineError, Status::Ok());
}

void PgConnection::NoteSent(Sent sent) {
    m_sent.push_back(sent);
    // The server answers while we send; read now and then so that neither side fills its socket.
    constexpr std::size_t MaxUnread = 1000;
    if (m_sent.size() >= MaxUnread) {
        ReadSent();
    }
}

void PgConnection::NotePipelineError(const Status& error) {
    // A Status is true when it is Ok, so only the first error is stored. The "not run" errors that
    // follow it would hide the cause.
    if (m_pipelineError) {
        m_pipelineError = error;
    }
}

void PgConnection::ReadSent() {
    if (m_sent.empty()) {
        return;
    }
    // Without a sync point the server may hold back its answers, and PQgetResult would wait for
    // them. A flush request brings them out and, unlike a sync, does not end the batch's implicit
    // transaction.
    if (PQsendFlushRequest(m_conn) == 0 || PQflush(m_conn) != 0) {
        NotePipelineError(LastError("send"));
    }
    while (!m_sent.empty()) {
        const Sent sent = m_sent.front();
        m_sent.pop_front();
        PGresult* result = PQgetResult(m_conn);
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        // PQgetResult returns one null after each command's results. The loop has to consume it,
        // or the next entry would take it for its own answer.
        if (result != nullptr) {
            // Each command's results end with an empty one.
            while (PGresult* extra = PQgetResult(m_conn)) {
                PQclear(extra);
            }
        }
        if (!ok) {
            Status error = Status::Error(
                ErrorCode::Storage, status == PGRES_PIPELINE_ABORTED
                                        ? std::string("Database step not run: an earlier statement of its batch failed")
                                        : std::string("Database step failed: ") +
                                              (result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)));
            NotePipelineError(error);
            if (sent.prepares != nullptr) {
                // Generations start at 1, so 0 matches none and the next use prepares the
                // statement again.
                sent.prepares->m_preparedOn = 0;
            }
            if (sent.rowsFor != nullptr) {
                sent.rowsFor->m_error = error;
            }
            PQclear(result);
            if (result == nullptr) {
                // No answer at all: the connection is gone, and so are the other results.
                for (const Sent& lost : m_sent) {
                    if (lost.prepares != nullptr) {
                        lost.prepares->m_preparedOn = 0;
                    }
                    if (lost.rowsFor != nullptr) {
                        lost.rowsFor->m_error = error;
                    }
                }
                m_sent.clear();
            }
            continue;
        }
        // Only a statement run by Step receives its result and updates m_changes; Run in a
        // pipeline leaves the count as it was.
        if (sent.rowsFor != nullptr) {
            const char* changed = PQcmdTuples(result);
            m_changes = changed != nullptr && *changed != '\0' ? std::atoll(changed) : 0;
            PQclear(sent.rowsFor->m_result);
            sent.rowsFor->m_result = result;
        } else {
            PQclear(result);
        }
    }
}

// The same text gives the same object, and Reset clears its rows, so two handles for one text must
// not be in use together. Nothing is sent here: an SQL error shows at the first Step or Run.
StatementHandle PgConnection::Prepare(std::string_view sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        int parameters = 0;
        std::vector<bool> used;
        std::string translated = ToPostgresPlaceholders(sql, &parameters, &used);
        // Statements stay in the map until the connection is destroyed, so its size plus one is a
        // name not used before.
        std::string name = "s" + std::to_string(m_statements.size() + 1);
        it = m_statements
                 .emplace(std::string(sql),
                          std::unique_ptr<PgStatement>(new PgStatement(*this, std::move(name), std::move(translated),
                                                                       parameters, std::move(used))))
                 .first;
    }
    it->second->Reset();
    return StatementHandle(*it->second);
}

// A reconnect opens another socket, so the number must be asked for again after one.
int PgConnection::Socket() const {
    return PQsocket(m_conn);
}

// PQnotifies only returns what PQconsumeInput has already read, hence the order. Names are
// appended to `channels`, and a channel notified twice may appear twice.
bool PgConnection::TakeNotifications(std::vector<std::string>& channels) {
    if (PQconsumeInput(m_conn) == 0) {
        return false;
    }
    while (PGnotify* notify = PQnotifies(m_conn)) {
        channels.emplace_back(notify->relname);
        PQfreemem(notify);
    }
    return true;
}

}  // namespace services
