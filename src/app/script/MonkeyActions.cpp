/*
 * Turns one random roll and the current screen into the monkey's next action. The roll is tested
 * against rising thresholds, from network and Esc through erasing and typing to tapping an object,
 * and whatever falls through taps a random reachable widget, or waits if there is none. One
 * generator feeds every draw, and how many draws a step takes depends on the path through it.
 * Adding, removing or reordering a draw therefore changes the later actions of a given seed.
 */
#include "app/script/MonkeyActions.h"

#include "app/script/ShownWidgets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace app {
namespace {

// The ship's furniture, tapped like the player's finger on the hub.
constexpr std::array<std::string_view, 4> ShipObjects = {"MapTable", "OnboardPC", "Storage", "Workbench"};
constexpr std::string_view BattleObject = "HeroController";

// Texts that have broken text fields and labels before.
constexpr std::array<std::string_view, 9> TrickyTexts = {
    "<b>bold</b> <i>slanted</i> <color=#ff0000>red</color> <size=90>big</size>",
    "</noparse><b>unclosed",
    "\xF0\x9F\x9A\x80\xF0\x9F\x91\xBE \xE2\x9C\xA8 pilot \xF0\x9F\x9B\xB8",       // rocket, alien, sparkles, saucer
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",  // Arabic and Hebrew greetings
    "pilot@example.com",
    "correct-horse-battery",
    "Nova",
    "   ",
    "\\n\\t%s%d{}[]\"'",
};

// Keeps report lines short and on one line: newlines become spaces, and a 50-byte text becomes its
// first 40 bytes plus "...".
std::string Shorten(const std::string& text) {
    std::string flat;
    for (const char c : text.substr(0, 40)) {
        flat += c == '\n' ? ' ' : c;
    }
    return text.size() > 40 ? flat + "..." : flat;
}

}  // namespace

// Compares whole operation names, so a widget with an empty operation is not off limits, and a
// renamed operation has to be renamed here too.
bool IsOffLimits(const std::string& operation) {
    return operation == "GameController.CloseGame" || operation == "GameController.Relog" ||
           operation == "Menu.AskQuitGame" || operation == "Menu.AskSwitchAccount" ||
           operation == "GameController.OpenFacebook" || operation == "GameController.OpenDiscord";
}

// A quarter of the texts are long, a quarter short, and the remaining half come from TrickyTexts,
// since rolls 2 and 3 both reach the default.
std::string MonkeyActions::RandomText() {
    switch (Roll(4)) {
        case 0: {  // long: far more than any field shows
            std::string text;
            // Gives 200 to 599 letters.
            const int length = 200 + Roll(400);
            for (int i = 0; i < length; ++i) {
                text += static_cast<char>('a' + Roll(26));
            }
            return text;
        }
        case 1: {  // short and plain
            std::string text;
            const int length = 1 + Roll(12);
            for (int i = 0; i < length; ++i) {
                text += static_cast<char>(Roll(3) == 0 ? '0' + Roll(10) : 'a' + Roll(26));
            }
            return text;
        }
        default:
            return std::string(TrickyTexts[static_cast<std::size_t>(Roll(static_cast<int>(TrickyTexts.size())))]);
    }
}

// Writes to `action` only once the tap is certain, so after a false result Choose can go on with
// it unchanged.
bool MonkeyActions::TapObject(engine::Engine& engine, bool inBattle, MonkeyAction& action) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    std::vector<std::pair<std::string_view, glm::vec3>> objects;
    if (inBattle) {
        for (const glm::vec3& at : FindComponentPositions(engine, BattleObject)) {
            objects.emplace_back(BattleObject, at);
        }
    } else {
        for (const std::string_view type : ShipObjects) {
            for (const glm::vec3& at : FindComponentPositions(engine, type)) {
                objects.emplace_back(type, at);
            }
        }
    }
    if (objects.empty()) {
        return false;
    }
    const auto& [type, world] = objects[static_cast<std::size_t>(Roll(static_cast<int>(objects.size())))];
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const glm::vec2 size(engine.ScreenSize());
    // A depth of zero or less means the point is not in front of the camera. The far edges are
    // exclusive: on a screen 1280 wide, x = 1279.5 passes and 1280 does not.
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x >= size.x || screen.y >= size.y) {
        return false;
    }
    // Under a widget the tap is the widget's (and might be one that is off limits).
    if (engine.GetUi().HitTest(glm::vec2(screen.x, screen.y)) != nullptr) {
        return false;
    }
    action.kind = MonkeyAction::Kind::Tap;
    action.point = glm::vec2(screen.x, screen.y);
    action.description = "tap the " + std::string(type) + " at (" + std::to_string(static_cast<int>(screen.x)) + ", " +
                         std::to_string(static_cast<int>(screen.y)) + ")";
    return true;
}

// The same roll serves all the thresholds. With the network on, a roll of 10 erases if a field has
// focus and otherwise goes on to the widgets; with it off, 10 switches it back on.
MonkeyAction MonkeyActions::Choose(engine::Engine& engine, const Situation& situation) {
    const bool inBattle = situation.inBattle;
    const bool networkOn = situation.networkOn;
    MonkeyAction action;
    const int roll = Roll(100);
    // Switching off has a 3% chance per step, switching on again 15%.
    if (roll < 3 || (!networkOn && roll < 15)) {
        // Off now and then, and soon on again: the game must live through both.
        action.kind = MonkeyAction::Kind::Network;
        action.networkOn = !networkOn;
        action.description = action.networkOn ? "network on" : "network off";
        return action;
    }
    if (roll < 8) {
        action.kind = MonkeyAction::Kind::Back;
        action.description = "Esc";
        return action;
    }
    if (engine::InputField* field = engine.GetUi().Focused(); field != nullptr && roll < 15) {
        action.kind = MonkeyAction::Kind::Erase;
        const int length = static_cast<int>(engine::Utf8Length(field->GetText()));
        // Half the time the whole text goes, otherwise 1 to `length` characters. The max keeps the
        // range valid for an empty field, where Roll(0) would ask for a number from 0 to -1.
        action.erase = Roll(2) == 0 ? length : 1 + Roll(std::max(length, 1));
        action.description = "erase " + std::to_string(action.erase) + " characters";
        return action;
    }
    // Rolls below 15 have already returned if a field has focus, so typing takes 15 to 44.
    if (engine.GetUi().Focused() != nullptr && roll < 45) {
        action.kind = MonkeyAction::Kind::Type;
        action.text = RandomText();
        action.submit = Roll(3) == 0;
        action.description = "type \"" + Shorten(action.text) + "\"" + (action.submit ? " and Enter" : "");
        return action;
    }
    // If no object can be tapped, the step is not lost: it falls through to the widgets.
    if (roll >= 80 && TapObject(engine, inBattle, action)) {
        return action;
    }
    std::vector<ShownWidget> widgets;
    for (ShownWidget& widget : FindAllWidgets(engine)) {
        if (widget.reachable && !IsOffLimits(widget.operation)) {
            widgets.push_back(std::move(widget));
        }
    }
    if (inBattle) {
        // A battle of random taps is nearly always lost: mostly let it play itself.
        const bool wantAuto = !situation.autoBattle && Roll(100) < 60;
        // When auto battle is wanted, only its switch stays. Otherwise everything stays except
        // Surrender, which survives one time in ten.
        std::erase_if(widgets, [&](const ShownWidget& widget) {
            return (widget.operation == "GameController.Surrender" && Roll(10) != 0) ||
                   (wantAuto && widget.operation != "GameController.SwitchAutoBattle");
        });
        if (widgets.empty() && wantAuto) {
            // The switch may not be tappable, for instance under another screen. Choosing again
            // with inBattle false skips this filter, so the call cannot recurse a second time.
            return Choose(engine, {false, situation.autoBattle, networkOn});
        }
    }
    if (widgets.empty()) {
        action.kind = MonkeyAction::Kind::Wait;
        action.description = "wait (nothing to tap)";
        return action;
    }
    const ShownWidget& widget = widgets[static_cast<std::size_t>(Roll(static_cast<int>(widgets.size())))];
    action.kind = MonkeyAction::Kind::Tap;
    action.point = widget.centre;
    action.description = "tap \"" + Shorten(widget.label) + "\"" +
                         (widget.operation.empty() ? std::string() : " (" + widget.operation + ")");
    return action;
}

}  // namespace app
