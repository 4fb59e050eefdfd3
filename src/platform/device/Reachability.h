#pragma once
// Whether the online services can be reached. The embedded back end runs in
// this process, so it always can; tests override the answer.

#include <optional>

namespace device {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability InternetReachability();
// Replaces the answer until cleared with none.
void OverrideReachability(std::optional<NetworkReachability> reachability);

}  // namespace device
