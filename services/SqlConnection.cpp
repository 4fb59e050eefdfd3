/*
 * Opens a write transaction on construction and rolls it back on destruction unless Commit()
 * succeeded.
 */
#include "services/SqlConnection.h"

#include <spdlog/spdlog.h>

namespace services {

SqlTransaction::SqlTransaction(SqlConnection& db) : m_db(db) {
    m_begun = m_db.BeginWrite();
    m_open = m_begun.IsOk();
}

SqlTransaction::~SqlTransaction() {
    if (m_open) {
        if (Status status = m_db.Exec("ROLLBACK"); !status) {
            spdlog::error("Rollback failed: {}", status.Message());
        }
    }
}

Status SqlTransaction::Commit() {
    // When BeginWrite failed, its own error is returned here.
    if (!m_open) {
        return m_begun.IsOk() ? Status::Error(ErrorCode::Storage, "Transaction already ended") : m_begun;
    }
    Status status = m_db.Exec("COMMIT");
    // A failed COMMIT leaves m_open set, so the destructor still sends ROLLBACK.
    if (status) {
        m_open = false;
    }
    return status;
}

}  // namespace services
