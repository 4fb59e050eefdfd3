#include "platform/online/Backend.h"

#include <atomic>

namespace online {

namespace {
// Created on first use, so even a call made during static initialisation finds a constructed slot
// holding null.
std::atomic<std::shared_ptr<Backend>>& DefaultSlot() {
    static std::atomic<std::shared_ptr<Backend>> slot;
    return slot;
}
class NoArena final : public ArenaClient {
public:
    Task<DataSnapshot> FindOpponentsAsync(std::int64_t, std::int64_t, std::size_t) override {
        return Task<DataSnapshot>::FromError(Missing);
    }
    Task<std::uint64_t> StartFightAsync(const std::string&, const std::string&) override {
        return Task<std::uint64_t>::FromError(Missing);
    }
    Task<ArenaFightResult> FinishFightAsync(const std::string&, const std::string&) override {
        return Task<ArenaFightResult>::FromError(Missing);
    }
// GCC 12 at -O3 takes the empty result of a refused task for uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    Task<std::vector<ArenaFightRecord>> HistoryAsync() override {
        return Task<std::vector<ArenaFightRecord>>::FromError(Missing);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    Task<std::string> FightLogAsync(const std::string&, const std::string&) override {
        return Task<std::string>::FromError(Missing);
    }

private:
    static constexpr const char* Missing = "This online back end has no arena.";
};
}  // namespace

// The fallback has no data members, so one instance can serve every back end that lacks an arena.
ArenaClient& Backend::Arena() {
    static NoArena none;
    return none;
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        // Leaves the switch for the final return, which also covers a value outside the
        // enumeration.
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

// The caller receives its own shared ownership, so a back end replaced meanwhile lives on until
// that pointer is dropped. The acquire load pairs with the release store in SetDefault, making the
// back end's earlier initialisation visible here.
std::shared_ptr<Backend> Backend::Default() {
    return DefaultSlot().load(std::memory_order_acquire);
}

void Backend::SetDefault(std::shared_ptr<Backend> backend) {
    DefaultSlot().store(std::move(backend), std::memory_order_release);
}

}  // namespace online
