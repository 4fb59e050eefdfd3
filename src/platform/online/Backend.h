#pragma once
// Everything the game reaches online: the dependency check, authentication,
// the realtime tree, the game service and analytics. The embedded back end
// (in-process, one SQLite file) is the default; a network back end can take
// its place behind the same interface.

#include <memory>

#include "platform/online/AnalyticsClient.h"
#include "platform/online/ArenaClient.h"
#include "platform/online/AuthService.h"
#include "platform/online/DatabaseReference.h"
#include "platform/online/GameServiceClient.h"
#include "platform/online/Task.h"

namespace online {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

const char* DependencyStatusName(DependencyStatus status);

class Backend {
public:
    virtual ~Backend() = default;

    // Reports whether the back end can be used (and repairs what it can).
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual AuthService& Auth() = 0;
    virtual DatabaseReference RootReference() = 0;
    virtual GameServiceClient& Games() = 0;
    virtual AnalyticsClient& Analytics() = 0;
    // The arena's searches and fights; a back end without them refuses every request.
    virtual ArenaClient& Arena();

    // The back end the game uses; null until the client has opened one.
    static std::shared_ptr<Backend> Default();
    static void SetDefault(std::shared_ptr<Backend> backend);
};

}  // namespace online
