#include "platform/online/Backend.h"

#include <atomic>

namespace online {

namespace {
std::atomic<std::shared_ptr<Backend>>& DefaultSlot() {
    static std::atomic<std::shared_ptr<Backend>> slot;
    return slot;
}
}  // namespace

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
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

std::shared_ptr<Backend> Backend::Default() {
    return DefaultSlot().load(std::memory_order_acquire);
}

void Backend::SetDefault(std::shared_ptr<Backend> backend) {
    DefaultSlot().store(std::move(backend), std::memory_order_release);
}

}  // namespace online
