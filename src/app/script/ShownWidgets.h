#pragma once
// What the scripted player can see and touch: the texts drawn in the last
// frame, and the shown, interactable widgets with their screen centres.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// A text as the player reads it: without colour, bold, italic and size tags.
std::string PlainText(std::string_view text);

// The shown texts (last frame) that contain `needle`, in drawing order.
std::vector<std::string> FindShownTexts(engine::Engine& engine, std::string_view needle);
// The middle of the visible part of each of those texts, in drawing order.
std::vector<glm::vec2> FindShownTextCentres(engine::Engine& engine, std::string_view needle);
// "; shown: ..." listing a few shown texts, for failure messages.
std::string ShownTextsSummary(engine::Engine& engine);

struct ShownWidget {
    glm::vec2 centre{0.0f};  // where a tap lands on it: its centre when visible there
    bool reachable = true;   // some visible part of it takes the pointer
    std::string coveredBy;   // else the object that takes the press
    std::string label;       // its labels (see FindWidgetsByLabel), for reports
    std::string operation;   // the operation a click calls; empty when none
    float x = 0.0f;          // its left edge and width on the screen (slider tracks)
    float width = 0.0f;
    float handle = 0.0f;  // a slider's value between its ends, 0..1
};

// Shown, interactable buttons and input fields in reading order, by the
// text of their labels (or placeholder), or by the operation they call.
std::vector<ShownWidget> FindWidgetsByLabel(engine::Engine& engine, std::string_view needle);
std::vector<ShownWidget> FindWidgetsByOperation(engine::Engine& engine, std::string_view operation);
// Shown, interactable sliders whose changes call `operation`, in reading order.
std::vector<ShownWidget> FindSlidersByOperation(engine::Engine& engine, std::string_view operation);
// Every shown, interactable button and input field, in reading order.
std::vector<ShownWidget> FindAllWidgets(engine::Engine& engine);

// The screens open now: the shown children of the scene's layers ("...Layer")
// but the always-present HUD, bottom layer first ("ScreenLayer/MenuScreen + ...").
std::string OpenScreens(engine::Engine& engine);

// World position of the first active object carrying a component of the
// registered type `typeName`.
std::optional<glm::vec3> FindComponentPosition(engine::Engine& engine, std::string_view typeName);
// World positions of every active object carrying a component of `typeName`.
std::vector<glm::vec3> FindComponentPositions(engine::Engine& engine, std::string_view typeName);
// Where the pointer aims at each of them: the middle of the object's
// collider (what a ray from the camera picks), its position without one.
std::vector<glm::vec3> FindComponentAimPoints(engine::Engine& engine, std::string_view typeName);

}  // namespace app
