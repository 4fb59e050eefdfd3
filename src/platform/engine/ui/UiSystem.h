#pragma once
// The UI pass: lays out every canvas into screen rectangles, emits the UI
// draws in painter's order, and routes the pointer and typing to widgets.
// Events are handled at the start of a frame against the layout the player
// last saw; EventSystem::IsPointerOverUI() then tells game code whether a tap
// belongs to the UI rather than to the 3D scene.

#include "platform/engine/FrontEnd.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/ClosingScreens.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class Scene;
class Camera;
class GameObject;
class InputField;
class Component;
class ScrollRect;

class UiSystem {
public:
    explicit UiSystem(FrontEnd& frontEnd) : m_frontEnd(frontEnd) {}

    // Step 4 of the frame. A frame without pointer activity, with nothing
    // laid out and no field focused (every frame of a headless battle) has
    // nothing to route.
    void ProcessInput(const InputFrame& input, const InputFrame& previous) {
        const bool idle =
            !input.pointerDown && !input.pointerHeld && !input.pointerUp && input.wheel == 0.0f && input.keys.empty();
        if (idle && m_hits.empty() && !m_focused) {
            m_pointerOverUI = false;
            return;
        }
        RouteInput(input, previous);
    }
    // Step 11: lay out and append UI draws (world texts and canvases) to
    // `list`, and the screens closed since `lastUi` was drawn, fading out.
    void Build(Scene& scene, glm::vec2 screenSize, RenderList& list, const std::vector<UiDraw>& lastUi, float dt);
    // Screens still fading out in the picture.
    int ClosingScreensFading() const { return m_closing.Running(); }

    bool PointerOverUI() const { return m_pointerOverUI; }
    // The topmost raycast-target graphic at `point`, from the last layout.
    Graphic* HitTest(glm::vec2 point) const;

    InputField* Focused() const;
    void SetFocused(InputField* field);
    void ClearFocus(InputField* field);

private:
    struct Hit {
        ScreenRect rect;
        Handle<Graphic> graphic;
    };
    struct Affine {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        ScreenRect Map(const LocalRect& r) const;
    };
    struct NodeState {
        Affine affine;
        ScreenRect clip;  // empty: none
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        // Under a screen-space canvas through whole-screen rectangles only:
        // the first fixed-size panel below grows by `panelGrowth` (the part
        // of the interface size the canvas's layout could not take) and must
        // fit inside `screenBounds`.
        bool fitsScreen = false;
        LocalRect screenBounds;
        float panelGrowth = 1.0f;
    };

    void RouteInput(const InputFrame& input, const InputFrame& previous);
    // Page Up / Page Down go to the scroll view under the pointer, else to the
    // topmost one whose middle is in sight (the list of the screen on top).
    void RoutePageKeys(const InputFrame& input, GameObject* hitObject);
    ScrollRect* PagedScrollView(GameObject* hitObject) const;
    void LayoutNode(GameObject& object, RectTransform& rt, const LocalRect& rect, const NodeState& parent,
                    RenderList& list);
    // Grows or shrinks the first fixed-size panel of a screen (see NodeState).
    static void FitInsideScreen(const RectTransform& rt, const LocalRect& rect, NodeState& state);
    // True when `rt` is the one fixed-size child of its parent.
    static bool IsOnlyPanel(const RectTransform& rt);
    void LayoutChildren(GameObject& object, const LocalRect& rect, const NodeState& state, RenderList& list);
    glm::vec2 PreferredSize(GameObject& object);
    void PrepareNode(GameObject& object);
    void EmitGraphics(GameObject& object, const ScreenRect& rect, const NodeState& state, RenderList& list);
    void BuildWorldTexts(Scene& scene, RenderList& list);

    FrontEnd& m_frontEnd;
    std::vector<Hit> m_hits;                                // last frame's, painter's order
    std::vector<Hit> m_building;                            // this frame's
    std::vector<Handle<ScrollRect>> m_scrollViews;          // last frame's, painter's order
    std::vector<Handle<ScrollRect>> m_scrollViewsBuilding;  // this frame's
    bool m_pointerOverUI = false;
    std::vector<ClosingScreens::Drawn> m_screensBuilding;  // this frame's screens that fade
    ClosingScreens m_closing;

    Handle<Component> m_pressTarget;
    Handle<Component> m_hoverTarget;  // under a hovering mouse
    Handle<Component> m_dragTarget;
    Handle<Component> m_dragCandidate;
    glm::vec2 m_pressPosition{0.0f};
    bool m_dragging = false;
    bool m_eligibleForClick = false;
    Handle<Component> m_focused;
};

class EventSystem {
public:
    // True when the pointer is over a raycast-target UI graphic.
    static bool IsPointerOverUI();
};

}  // namespace engine
