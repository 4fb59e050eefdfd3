/*
 * Answers with a local network connection unless an override is set; the override is one atomic
 * integer, so threads may read it while another replaces it.
 */
#include "platform/device/Reachability.h"

#include <atomic>

namespace device {

namespace {
// Outside the enum's values, which start at 0.
constexpr int NoOverride = -1;
std::atomic<int> g_override{NoOverride};
}  // namespace

NetworkReachability InternetReachability() {
    const int value = g_override.load(std::memory_order_acquire);
    return value == NoOverride ? NetworkReachability::ReachableViaLocalAreaNetwork
                               : static_cast<NetworkReachability>(value);
}

void OverrideReachability(std::optional<NetworkReachability> reachability) {
    g_override.store(reachability ? static_cast<int>(*reachability) : NoOverride, std::memory_order_release);
}

}  // namespace device
