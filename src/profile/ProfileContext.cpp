/*
 * Carries the profile's calls out to the main thread and the game flow, logging and dropping them
 * when either is not connected. Posted work passes through the lifetime guard, so it does not run
 * once the profile has ended.
 */
#include "profile/ProfileContext.h"

#include <spdlog/spdlog.h>

void ProfileContext::OnMainThread(std::function<void()> work) const {
    if (!mainThread) {
        spdlog::error("no main-thread dispatcher: the profile drops an answer of the game service");
        return;
    }
    mainThread->Post(lifetime.Wrap([work = std::move(work)] { work(); }));
}

void ProfileContext::ShowMessage(const std::string& title, const std::string& message) const {
    if (flowLinks == nullptr) {
        spdlog::info("no game flow to show the message \"{}\": {}", title, message);
        return;
    }
    flowLinks->ShowMessage(title, message);
}

void ProfileContext::CloseGame() const {
    if (flowLinks == nullptr) {
        spdlog::info("no game flow to close the game");
        return;
    }
    flowLinks->CloseGame();
}
