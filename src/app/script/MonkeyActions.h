#pragma once
// The monkey player's choice of what to do next, from its own seeded
// generator and what the screen shows: tap a shown, interactable widget, tap
// an object of the ship or of the battle, press Esc, type into the focused
// field (long texts, rich-text tags, emoji, right-to-left) or erase some of
// its text, switch the
// network off and on. In a battle it mostly switches auto battle on and
// seldom surrenders, so battles are won as well as lost. The same seed and
// the same screens give the same choices.

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct MonkeyAction {
    enum class Kind { Tap, Back, Type, Erase, Network, Wait };
    Kind kind = Kind::Wait;
    glm::vec2 point{0.0f};
    std::string text;     // typed
    int erase = 0;        // backspaces
    bool submit = false;  // Enter after the typing
    bool networkOn = true;
    std::string description;  // for the report: "tap \"SELL\" (ItemDescriptionPopup.SellItem)"
};

// Buttons the monkey leaves alone: they end the run (quit), sign the
// account out (its progress could not be compared across the relaunch) or
// start the system browser.
bool IsOffLimits(const std::string& operation);

class MonkeyActions {
public:
    explicit MonkeyActions(std::uint64_t seed) : m_rng(seed) {}

    struct Situation {
        bool inBattle = false;
        bool autoBattle = false;  // the battle plays itself
        bool networkOn = true;
    };
    MonkeyAction Choose(engine::Engine& engine, const Situation& situation);

private:
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(m_rng); }
    std::string RandomText();
    bool TapObject(engine::Engine& engine, bool inBattle, MonkeyAction& action);

    std::mt19937_64 m_rng;
};

}  // namespace app
