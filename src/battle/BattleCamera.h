#pragma once
// Frames a battle: moves the camera, keeping its angle, so that every
// combatant (feet to health bar) fits the part of the screen the HUD leaves
// free, as large as it will go. Rooms only say where the camera looks from;
// the fit makes both teams fill the screen in any room at any window shape.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace battle_camera {

// Where a combatant stands and how much room it takes.
struct Spot {
    glm::vec3 feet{0.0f};
    float radius = 0.65f;  // on the floor around the feet
    float top = 2.7f;      // above the feet, health bar and target marker included
};

// The free part of the screen in normalised device units (-1..1, y up):
// below the top bar, above the skill buttons, inside the side buttons.
struct Window {
    glm::vec2 min{-0.86f, -0.55f};
    glm::vec2 max{0.86f, 0.72f};
};

// The camera position that fits `spots` into `window` as closely as the view
// allows, seen with the camera's rotation and field of view at `aspect`
// (width over height). Returns the camera's own position when there is
// nothing to fit.
glm::vec3 FitPosition(const engine::Camera& camera, const std::vector<Spot>& spots, float aspect, Window window = {});

}  // namespace battle_camera
