#pragma once
// Scene-wide look: the sky material the main camera clears with.

#include "platform/engine/BuiltinAssets.h"

#include <memory>

namespace engine {

class RenderSettings {
public:
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> sky);
};

}  // namespace engine
