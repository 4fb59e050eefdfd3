#pragma once
// Data assets the engine itself understands.

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"

#include <string>

namespace engine {

// A picture made without image files: a tile with a symbol from the UI font.
//   {"assetType": "Sprite", "symbol": "⚔", "background": "#334455", "foreground": "#ffffff"}
class Sprite : public Asset {
public:
    std::string symbol;
    Color background{0.3f, 0.3f, 0.35f, 1.0f};
    Color foreground{1.0f, 1.0f, 1.0f, 1.0f};
    bool rounded = true;

    SpriteLook Look() const { return SpriteLook{symbol, background, foreground, rounded}; }
    void VisitFields(FieldVisitor& v) override {
        v.Field("symbol", symbol);
        v.Field("background", background);
        v.Field("foreground", foreground);
        v.Field("rounded", rounded);
    }
};

// A sound, addressed by the clip name the front end plays.
//   {"assetType": "AudioClip", "clip": "laser_shot"}
class AudioClip : public Asset {
public:
    std::string clip;
    void VisitFields(FieldVisitor& v) override { v.Field("clip", clip); }
};

// The sky: the colour the camera clears with.
//   {"assetType": "Material", "color": "#0b1020"}
class Material : public Asset {
public:
    Color color{0.05f, 0.06f, 0.1f, 1.0f};
    void VisitFields(FieldVisitor& v) override { v.Field("color", color); }
};

}  // namespace engine
