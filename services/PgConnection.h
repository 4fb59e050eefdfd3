#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/SqlConnection.h"

// libpq's connection, kept out of this header so callers need not see it.
struct pg_conn;
struct pg_result;

namespace services {

class PgConnection;

// A statement prepared on the server once per connection; parameters travel
// as text (blobs as bytes), rows come back as text.
class PgStatement final : public SqlStatement {
public:
    ~PgStatement() override;

    using SqlStatement::Bind;
    PgStatement& Bind(int index, std::int64_t value) override;
    PgStatement& Bind(int index, double value) override;
    PgStatement& Bind(int index, std::string_view text) override;
    PgStatement& BindBlob(int index, std::string_view bytes) override;
    PgStatement& BindNull(int index) override;

    bool Step() override;
    Status Run() override;

    ColumnKind ColumnType(int column) const override;
    std::int64_t ColumnInt(int column) const override;
    double ColumnDouble(int column) const override;
    std::string ColumnText(int column) const override;

private:
    friend class PgConnection;
    PgStatement(PgConnection& db, std::string name, std::string sql, int parameters, std::vector<bool> used);
    void Reset();
    void EndUse() override;
    bool Execute();
    // In a pipeline: sends the statement (and its preparation, the first
    // time on this connection); `rows`: its result is to be kept for Step.
    bool Send(bool rows);
    std::vector<const char*> Values(std::vector<int>& lengths) const;
    std::vector<unsigned int> ParameterTypes() const;  // libpq's Oid
    const char* Cell(int column) const;

    PgConnection& m_db;
    std::string m_name;
    std::string m_sql;               // with $n placeholders
    std::vector<bool> m_used;        // which numbers the text uses
    std::uint64_t m_preparedOn = 0;  // the connection generation it was prepared on; 0: not yet
    std::vector<std::optional<std::string>> m_values;
    std::vector<int> m_binary;
    pg_result* m_result = nullptr;
    int m_row = -1;
    bool m_executed = false;
};

// One connection to a PostgreSQL database. Not shared between threads
// without a lock. A connection the server dropped is opened again at the
// next statement (the transaction it was in is lost, as its caller is told).
class PgConnection final : public SqlConnection {
public:
    // `url`: postgresql://... or a libpq key=value string.
    static Result<std::unique_ptr<PgConnection>> Open(const std::string& url);
    ~PgConnection() override;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    Status Exec(std::string_view sql) override;
    Status Configure(std::string_view sql) override;
    StatementHandle Prepare(std::string_view sql) override;
    std::int64_t Changes() const override { return m_changes; }
    Status BeginWrite() override { return Exec("BEGIN"); }
    void BeginPipeline() override;
    Status EndPipeline() override;

    // For the change listener: the socket to wait on and the notifications
    // that arrived (their channel names); false when the connection failed.
    int Socket() const;
    bool TakeNotifications(std::vector<std::string>& channels);

private:
    friend class PgStatement;
    explicit PgConnection(pg_conn* conn) : m_conn(conn) {}
    // Opens the connection again when the server dropped it.
    bool EnsureConnected();
    bool Reopen();
    Status LastError(std::string_view what) const;

    // A command sent in the pipeline whose result is not read yet.
    struct Sent {
        PgStatement* prepares = nullptr;  // a preparation: undone on failure
        PgStatement* rowsFor = nullptr;   // a statement whose rows Step reads
    };
    void NoteSent(Sent sent);
    // Asks the server for the results sent so far and reads them in order.
    void ReadSent();
    void NotePipelineError(const Status& error);

    pg_conn* m_conn;
    std::uint64_t m_generation = 1;  // grows on every reconnect: server-side statements are gone then
    std::int64_t m_changes = 0;
    std::vector<std::string> m_settings;  // run again after a reconnect
    std::map<std::string, std::unique_ptr<PgStatement>, std::less<>> m_statements;

    bool m_pipelined = false;
    std::deque<Sent> m_sent;  // in the order the server answers
    Status m_pipelineError;   // the first one since BeginPipeline
};

// PostgreSQL's array literal, built element by element: {"a","b\"c",NULL}. A
// statement takes it as one text parameter (?1::text[]) instead of a
// statement per element.
class PgArrayText {
public:
    void AddText(std::string_view text) {
        Open();
        m_text += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                m_text += '\\';
            }
            m_text += c;
        }
        m_text += '"';
    }
    void AddNumber(std::string_view number) {
        Open();
        m_text += number;
    }
    void AddNull() { AddNumber("NULL"); }
    std::string Take() {
        m_text += '}';
        return std::move(m_text);
    }

private:
    void Open() {
        if (m_text.size() > 1) {
            m_text += ',';
        }
    }
    std::string m_text = "{";
};

// ?1, ?2 ... written as PostgreSQL's $1, $2 ...; quoted text is left alone.
// `parameters` receives the highest number used, `used` which ones are.
std::string ToPostgresPlaceholders(std::string_view sql, int* parameters = nullptr, std::vector<bool>* used = nullptr);

}  // namespace services
