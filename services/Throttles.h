#pragma once
// Throttles shared by every process on the database (token buckets kept in
// the database, so a guesser who reaches several server processes gets the
// tries of one), and the addresses each account has signed in from, so a
// guesser's tries elsewhere never hold back the owner at their usual address.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/Clock.h"
#include "services/SharedConnection.h"
#include "services/Status.h"

namespace services {

class Throttles {
public:
    // Longer keys are cut here: a throttle only needs to tell them apart in practice.
    static constexpr std::size_t MaxKeyLength = 256;
    // A bucket untouched for this long is full again for every throttle we
    // use (their refill takes a minute at most) and is forgotten.
    static constexpr std::int64_t ForgetAfterMs = std::int64_t{10} * 60 * 1000;
    // Addresses not signed in from for this long are no longer "usual".
    static constexpr std::int64_t AddressKeptMs = 90LL * 24 * 60 * 60 * 1000;

    Throttles(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock)
        : m_connection(std::move(connection)), m_clock(std::move(clock)) {}

    // Takes one token from the bucket `key`, which refills at `perSecond` up
    // to `burst`. False when it is empty.
    Result<bool> TryTake(std::string_view key, double perSecond, double burst);

    Status NoteSignInAddress(std::string_view account, std::string_view address);
    Result<bool> IsUsualAddress(std::string_view account, std::string_view address);

private:
    void ForgetOldBuckets(SqlConnection& db, std::int64_t now);

    std::shared_ptr<SharedConnection> m_connection;
    std::shared_ptr<const Clock> m_clock;
    std::atomic<std::int64_t> m_lastForget{0};
};

}  // namespace services
