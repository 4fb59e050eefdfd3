#pragma once
// What the game flow asks of the arena screen and of a player card. The
// screens (src/screens) implement them; the flow finds them on the screen
// objects it holds, so it needs no screen code.

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/online/ArenaClient.h"
#include "profile/records/OpponentData.h"

class ArenaScreenView {
public:
    virtual ~ArenaScreenView() = default;
    // Shows the loading icon.
    virtual void LoadingStarted() = 0;
    // Destroys every opponent row.
    virtual void ClearSlots() = 0;
    // Shows the own rating and one row per opponent; hides the loading icon.
    virtual void SetInfo(const std::vector<OpponentData>& opponents) = 0;
    // The search found nobody at any rating: says so and offers a retry.
    virtual void ShowNoOpponents() = 0;
    // The player's last fights, attacks and defences, newest first.
    virtual void SetHistory(const std::vector<online::ArenaFightRecord>& fights, std::int64_t nowMs) = 0;
    // One line on why a fight could not be replayed; empty hides it.
    virtual void ShowReplayProblem(const std::string& line) = 0;
};

class PlayerCardView {
public:
    virtual ~PlayerCardView() = default;
    virtual void SetInfo(const OpponentData& data) = 0;
};

// The first component of type T on `object` or below it (depth first); null when none.
template <class T>
T* FindView(engine::GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    for (const auto& component : object->Components()) {
        if (auto* view = dynamic_cast<T*>(component.get())) {
            return view;
        }
    }
    for (const auto& child : object->Children()) {
        if (T* view = FindView<T>(child.get())) {
            return view;
        }
    }
    return nullptr;
}
