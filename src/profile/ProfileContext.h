#pragma once
// What the units of the profile share: the online back end, the signed-in
// account they read and write, the main thread, the game flow above, and
// the profile's lifetime. PlayerProfile owns it; every unit holds a reference.
//
// Threads: `backend`, `clock`, `mainThread` and `flowLinks` are set on the
// main thread during start-up and only read afterwards. The database set-up
// (possibly on the dependency check's worker) assigns `usersRef` before it
// publishes `databaseOpen`; the sign-in's continuation (a worker) assigns
// `userId` before it publishes `signedIn` (release stores). Readers check
// the flag (acquire load) first.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Dispatcher.h"
#include "platform/online/Backend.h"
#include "profile/LifetimeGuard.h"
#include "profile/ProfileFlowLinks.h"
#include "services/Clock.h"

struct ProfileContext {
    std::shared_ptr<online::Backend> backend;
    bool backendChosen = false;  // given by UseBackend, not the default
    std::shared_ptr<const services::Clock> clock = std::make_shared<services::SystemClock>();
    std::shared_ptr<engine::Dispatcher> mainThread;
    ProfileFlowLinks* flowLinks = nullptr;
    online::DatabaseReference usersRef;
    std::atomic<bool> databaseOpen{false};

    // The account signed in last (kept after a sign-out until the next one).
    std::string userId;
    std::atomic<bool> signedIn{false};

    // Continuations run through it; PlayerProfile ends it first when it goes.
    LifetimeGuard lifetime;

    bool IsDatabaseOpen() const { return databaseOpen.load(std::memory_order_acquire); }
    bool IsSignedIn() const { return signedIn.load(std::memory_order_acquire); }
    online::DatabaseReference OwnNode() const { return usersRef.Child(userId); }
    // Runs `work` on the main thread at the start of a frame, while the profile lives.
    void OnMainThread(std::function<void()> work) const;
    // The game flow's message dialog and closing; logged and skipped without a flow.
    void ShowMessage(const std::string& title, const std::string& message) const;
    void CloseGame() const;
};
