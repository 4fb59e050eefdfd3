#pragma once
// The seam between the engine layer and whatever shows the game.
//
// Once per frame the engine asks the front end for the input of the frame
// (`Poll`), runs every component, then hands it one `RenderList` that says
// everything to draw (`Present`). The engine never includes SDL; the SDL
// front end lives in platform/sdl and a null front end lets the game run
// headless with the same code path.

#include <glm/glm.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

// Screen rectangle in pixels, origin at the window's top-left corner, y down.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

enum class PrimitiveShape { Box, Sphere, Capsule, Plane, RoundedBox, Cylinder, Cone, Torus };

// How a generated shape is made; the plain box, sphere, capsule and plane
// ignore it. Shapes with the same parameters share one mesh.
//   roundness    radius of a rounded box's edges, 0 to 0.5 of its side
//   taper        width of the top against the bottom (rounded box, cylinder),
//                0 to 1; a cone always ends in a point
//   innerRadius  a torus's hole against its outer radius, 0 to 0.95
//   segments     steps around a round shape, or across a rounded edge;
//                0 takes the shape's own default, at most 64
//   smooth       normals blended across the surface, or one per flat facet
//                (a bevel, a six-sided prism)
struct ShapeParams {
    float roundness = 0.1f;
    float taper = 1.0f;
    float innerRadius = 0.5f;
    int segments = 0;
    bool smooth = true;

    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

// One shaded primitive in world space. Unit shapes: box of side 1, sphere of
// diameter 1, capsule of height 2 and diameter 1 (along y), plane of 10 x 10
// in the xz plane; the rounded box, the cylinder and cone (diameter 1, height
// 1, along y) and the torus (outer diameter 1, lying in xz) all fit in the
// box of side 1 around the centre. `model` scales and places them.
struct MeshDraw {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::mat4 model{1.0f};
    Color color;
    ShapeParams params;
    // Share of the colour shown as it is, whatever the light: 1 for shapes
    // that give light themselves (a star, a glowing exhaust), 0 for the rest.
    float emission = 0.0f;
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Color clearColor{0.05f, 0.06f, 0.1f, 1.0f};
    // Light direction in world space (towards the light), for simple shading.
    glm::vec3 lightDirection{0.4f, 1.0f, 0.3f};
};

// A small picture made without image files: a rounded tile with a symbol
// drawn from the UI font. `symbol` may be empty (plain tile).
struct SpriteLook {
    std::string symbol;
    Color background{0.3f, 0.3f, 0.35f, 1.0f};
    Color foreground{1.0f, 1.0f, 1.0f, 1.0f};
    bool rounded = true;

    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiQuad {
    ScreenRect rect;
    Color tint;  // multiplies the sprite, or the plain colour without one
    bool hasSprite = false;
    SpriteLook sprite;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1, used when fill != None

    friend bool operator==(const UiQuad&, const UiQuad&) = default;
};

struct UiText {
    ScreenRect rect;
    std::string text;   // may hold <color=#rrggbb>...</color> tags
    Color color;        // colour outside tags
    int fontSize = 24;  // pixels
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;

    friend bool operator==(const UiText&, const UiText&) = default;
};

// One UI draw in painter's order. `clip` limits drawing (scroll views);
// an empty clip (w or h <= 0) means no clipping.
struct UiDraw {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    UiQuad quad;
    UiText text;
    ScreenRect clip;

    friend bool operator==(const UiDraw&, const UiDraw&) = default;
};

// A screen that closed a moment ago, drawn as it last looked while it fades
// out. It is only a picture: it takes no taps and is no part of `ui`, which
// holds what is shown. Painted just before `ui[before]`, or after all of
// `ui` when `before` is past its end.
struct UiFadingOut {
    std::size_t before = 0;
    std::vector<UiDraw> draws;

    friend bool operator==(const UiFadingOut&, const UiFadingOut&) = default;
};

struct RenderList {
    bool hasCamera = false;
    CameraView camera;
    std::vector<MeshDraw> meshes;
    std::vector<UiDraw> ui;
    std::vector<UiFadingOut> fadingOut;  // in the order of `before`
};

// The UI draws in the order a renderer paints them: `list.ui` with the
// fading screens in their places. `list.ui` itself when nothing fades.
inline const std::vector<UiDraw>& PaintedUi(const RenderList& list, std::vector<UiDraw>& scratch) {
    if (list.fadingOut.empty()) {
        return list.ui;
    }
    scratch.clear();
    auto fading = list.fadingOut.begin();
    for (std::size_t i = 0; i <= list.ui.size(); ++i) {
        for (; fading != list.fadingOut.end() && fading->before <= i; ++fading) {
            scratch.insert(scratch.end(), fading->draws.begin(), fading->draws.end());
        }
        if (i < list.ui.size()) {
            scratch.push_back(list.ui[i]);
        }
    }
    for (; fading != list.fadingOut.end(); ++fading) {
        scratch.insert(scratch.end(), fading->draws.begin(), fading->draws.end());
    }
    return scratch;
}

// The keys the game acts on beyond typing, Enter and Esc: battle commands
// and list paging. Other keys are not reported.
enum class Key { Num1, Num2, Num3, Num4, Tab, A, S, P, Space, PageUp, PageDown };

// One key press. `shift` and `command` (Ctrl, Alt or the system key) tell
// which modifiers were held; `repeat` marks the presses a held key repeats.
struct KeyPress {
    Key key = Key::Space;
    bool shift = false;
    bool command = false;
    bool repeat = false;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Input gathered by the front end for one frame. Mouse and the first touch
// both become the primary pointer.
struct InputFrame {
    glm::vec2 pointerPosition{0.0f};  // pixels, top-left origin
    bool pointerDown = false;         // went down this frame
    bool pointerUp = false;           // went up this frame
    bool pointerHeld = false;         // is down now
    // A mouse moved over the window since the last press: buttons under the
    // pointer may show that they can be pressed. Touches and taps never hover.
    bool pointerHovers = false;
    float wheel = 0.0f;     // scroll wheel steps this frame (up positive)
    std::string typedText;  // UTF-8 text typed this frame
    int backspaces = 0;
    bool submit = false;            // Enter
    bool back = false;              // Esc (a phone's back button): close the topmost screen
    bool toggleFullscreen = false;  // F11 or Alt+Enter
    std::vector<KeyPress> keys;     // pressed this frame, in order
    bool quitRequested = false;
    glm::ivec2 screenSize{1280, 720};
    // The application went to the background (minimised, sent away on a
    // phone) or came back this frame.
    enum class PauseChange { None, Paused, Resumed } pauseChange = PauseChange::None;
};

// Sound: clips are addressed by name; the front end decides how to load them.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual InputFrame Poll() = 0;
    virtual void Present(const RenderList& list) = 0;
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetAudioPaused(bool paused) = 0;
    // The two channels under the master volume: music (one looping clip)
    // and effects (every one-shot). Front ends without sound ignore them.
    virtual void SetChannelVolumes(float /*music*/, float /*effects*/) {}
    // Loops `clip` on the music channel in place of the last one; empty stops it.
    virtual void PlayMusic(const std::string& /*clip*/) {}
    // The window's full screen; a front end without a window has none and
    // answers false.
    virtual bool SetFullscreen(bool /*on*/) { return false; }
    virtual bool IsFullscreen() const { return false; }
    // Size of the drawable area in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // Width and height in pixels of `text` (without colour tags) at `fontSize`;
    // used for layout that depends on text (input caret, wrapping, content size).
    virtual glm::vec2 MeasureText(const std::string& text, int fontSize) const = 0;
    // The same, wrapped at word boundaries within `wrapWidth` as a wrapping
    // text draws it (rows that grow with their text). Without a real layout
    // the one-line width is cut into whole lines.
    virtual glm::vec2 MeasureWrappedText(const std::string& text, int fontSize, float wrapWidth) const {
        const glm::vec2 line = MeasureText(text, fontSize);
        if (wrapWidth <= 0.0f || line.x <= wrapWidth) {
            return line;
        }
        const float lines = std::ceil(line.x / wrapWidth) + 1.0f;  // a word moved down may start one more
        return {wrapWidth, line.y * lines};
    }
    // False when nothing reads the render list (headless runs): the engine
    // then skips building it and presents an empty list.
    virtual bool WantsRenderList() const { return true; }
    // False for a front end that never gives input and whose screen never
    // changes size (headless runs): the engine then polls nothing and keeps
    // the idle input frame it started with.
    virtual bool GivesInput() const { return true; }
};

}  // namespace engine
