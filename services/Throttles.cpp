#include "services/Throttles.h"

namespace services {

namespace {

std::string_view Capped(std::string_view key) {
    return key.substr(0, Throttles::MaxKeyLength);
}

}  // namespace

Result<bool> Throttles::TryTake(std::string_view key, double perSecond, double burst) {
    const std::int64_t now = m_clock->NowMs();
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    // One statement, so processes taking from the same bucket at once each
    // see the other's take. A clock that went back refills nothing.
    auto take = db.Prepare(
        "INSERT INTO throttle_buckets(key, tokens, updated_ms) VALUES(?1, CAST(?2 AS DOUBLE PRECISION) - 1, "
        "CAST(?3 AS BIGINT)) ON CONFLICT(key) DO UPDATE SET "
        "tokens = (CASE WHEN throttle_buckets.tokens + (CASE WHEN excluded.updated_ms > throttle_buckets.updated_ms "
        "THEN excluded.updated_ms - throttle_buckets.updated_ms ELSE 0 END) * CAST(?4 AS DOUBLE PRECISION) > "
        "CAST(?2 AS DOUBLE PRECISION) THEN CAST(?2 AS DOUBLE PRECISION) ELSE throttle_buckets.tokens + (CASE WHEN "
        "excluded.updated_ms > throttle_buckets.updated_ms THEN excluded.updated_ms - throttle_buckets.updated_ms "
        "ELSE 0 END) * CAST(?4 AS DOUBLE PRECISION) END) - 1, updated_ms = excluded.updated_ms "
        "WHERE throttle_buckets.tokens + (CASE WHEN excluded.updated_ms > throttle_buckets.updated_ms THEN "
        "excluded.updated_ms - throttle_buckets.updated_ms ELSE 0 END) * CAST(?4 AS DOUBLE PRECISION) >= 1");
    take->Bind(1, Capped(key)).Bind(2, burst).Bind(3, now).Bind(4, perSecond / 1000.0);
    if (Status status = take->Run(); !status) {
        return status;
    }
    const bool taken = db.Changes() > 0;
    ForgetOldBuckets(db, now);
    return taken;
}

void Throttles::ForgetOldBuckets(SqlConnection& db, std::int64_t now) {
    if (now - m_lastForget.load() < 60'000) {
        return;
    }
    m_lastForget.store(now);
    auto forget = db.Prepare("DELETE FROM throttle_buckets WHERE updated_ms < ?1");
    forget->Bind(1, now - ForgetAfterMs);
    (void)forget->Run();  // the rows stay for the next round
}

Status Throttles::NoteSignInAddress(std::string_view account, std::string_view address) {
    const std::int64_t now = m_clock->NowMs();
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    auto note = db.Prepare(
        "INSERT INTO sign_in_addresses(account, address, seen_ms) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(account, address) DO UPDATE SET seen_ms = excluded.seen_ms");
    note->Bind(1, Capped(account)).Bind(2, Capped(address)).Bind(3, now);
    if (Status status = note->Run(); !status) {
        return status;
    }
    auto forget = db.Prepare("DELETE FROM sign_in_addresses WHERE account = ?1 AND seen_ms < ?2");
    forget->Bind(1, Capped(account)).Bind(2, now - AddressKeptMs);
    return forget->Run();
}

Result<bool> Throttles::IsUsualAddress(std::string_view account, std::string_view address) {
    const std::int64_t now = m_clock->NowMs();
    std::lock_guard lock(m_connection->mutex);
    auto find = m_connection->db->Prepare(
        "SELECT 1 FROM sign_in_addresses WHERE account = ?1 AND address = ?2 AND seen_ms >= ?3");
    find->Bind(1, Capped(account)).Bind(2, Capped(address)).Bind(3, now - AddressKeptMs);
    if (find->Step()) {
        return true;
    }
    if (!find->Error()) {
        return find->Error();
    }
    return false;
}

}  // namespace services
