/*
 * Turns the scene's canvases into screen rectangles and draw commands, and routes pointer, wheel
 * and keyboard input to the widgets in them. Build walks the object tree from each root canvas,
 * passing a NodeState (mapping, clip, alpha) down by copy, and fills the hit and scroll view lists
 * while it appends draws. At its end those lists are swapped into m_hits and m_scrollViews, which
 * RouteInput and PagedScrollView then read, so input works on the last finished layout. Press,
 * drag, hover and focus targets are kept between frames as handles and read again before use.
 */
#include "platform/engine/ui/UiSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ColorUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScreenFade.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float DragThreshold = 10.0f;  // screen pixels

// One side of zero or less is enough to count as empty; for a NodeState clip that means "no clip".
bool IsEmpty(const ScreenRect& r) {
    return r.w <= 0.0f || r.h <= 0.0f;
}

// An empty `a` is no limit at all, so `b` comes back whole. Otherwise the overlap is taken: x from
// 0 to 100 with x from 60 to 160 gives x = 60, w = 40.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // A clip that shrinks to nothing must stay "nothing", not "no clip".
    return ScreenRect{x0, y0, std::max(x1 - x0, 0.0001f), std::max(y1 - y0, 0.0001f)};
}

// The nearest component at or above `object` that implements I and is live.
template <class I>
Component* FindHandler(GameObject* object) {
    // Handler interfaces are found by a cross cast from the component, so a widget takes part just
    // by inheriting one. On one object the first matching component in list order wins, before any
    // parent is looked at.
    for (GameObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// Hover, press and click all find their widget through this one search, which lets RouteInput
// compare the results by pointer. One of the three interfaces is enough, so a child that handles
// only clicks still hides a parent that handles presses.
Component* FindPressHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() &&
                (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get()) ||
                 dynamic_cast<IPointerUpHandler*>(c.get()))) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// The search starts at the parent, so a canvas does not count as its own ancestor. A disabled
// canvas above is ignored, which makes a live one below it a root.
bool HasCanvasAncestor(const GameObject& object) {
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The ancestor itself counts as within, and a null object gives false.
bool IsWithin(const GameObject* object, const GameObject& ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Local rectangles have y growing upwards and the screen has y growing downwards, so the local top
// edge gives the smaller screen y. With offset (0, 1080) and scale 2, min (10, 20) and size (100,
// 50) map to x 20, y 940, w 200, h 100. The min and abs keep the size positive under a negative
// scale.
ScreenRect UiSystem::Affine::Map(const LocalRect& r) const {
    const float x0 = offset.x + r.min.x * scale.x;
    const float x1 = offset.x + r.Max().x * scale.x;
    const float y0 = offset.y - r.Max().y * scale.y;
    const float y1 = offset.y - r.min.y * scale.y;
    return ScreenRect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

// Hits are stored in painter's order, so the backward walk meets the topmost graphic first. The
// handle is tested because the graphic may have gone since the layout was built.
Graphic* UiSystem::HitTest(glm::vec2 point) const {
    for (auto it = m_hits.rbegin(); it != m_hits.rend(); ++it) {
        if (it->graphic && it->rect.Contains(point)) {
            return it->graphic.Get();
        }
    }
    return nullptr;
}

InputField* UiSystem::Focused() const {
    return dynamic_cast<InputField*>(m_focused.Get());
}

// Passing null just ends the current editing. Setting the field that already has the focus does
// not deactivate it.
void UiSystem::SetFocused(InputField* field) {
    InputField* current = Focused();
    if (current && current != field) {
        current->DeactivateInputField();
    }
    m_focused = field;
}

// Clears only when `field` still holds the focus, so a late call from a field that has already
// lost it leaves the new one alone.
void UiSystem::ClearFocus(InputField* field) {
    if (Focused() == field) {
        m_focused = nullptr;
    }
}

// The order of the steps matters: hover, press, drag, wheel, release, page keys, then typing. A
// press and release within one frame therefore still make a click, and typed text goes to the
// field that has the focus after the pointer events have run.
void UiSystem::RouteInput(const InputFrame& input, const InputFrame& previous) {
    Graphic* hit = HitTest(input.pointerPosition);
    m_pointerOverUI = hit != nullptr;
    GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;

    // The button a hovering mouse is over lights up; one that is held keeps
    // its pressed look instead.
    Component* hovered = input.pointerHovers && !input.pointerHeld && hitObject ? FindPressHandler(hitObject) : nullptr;
    // Widgets are told only when the target changes. The target becomes null while the pointer is
    // held or does not hover, which takes the hover look off the old widget.
    if (m_hoverTarget.Get() != hovered) {
        if (auto* old = dynamic_cast<Selectable*>(m_hoverTarget.Get())) {
            old->SetHovered(false);
        }
        if (auto* now = dynamic_cast<Selectable*>(hovered)) {
            now->SetHovered(true);
        }
        m_hoverTarget = hovered;
    }

    PointerEventData data;
    data.position = input.pointerPosition;
    data.delta = input.pointerPosition - previous.pointerPosition;
    data.pressPosition = m_pressPosition;
    data.wheel = input.wheel;

    // Everything the press decides is stored for the later frames of the gesture. The old field's
    // editing ends before OnPointerDown runs, so a newly pressed field takes over after the old
    // one has finished.
    if (input.pointerDown) {
        Component* press = hitObject ? FindPressHandler(hitObject) : nullptr;
        // A press anywhere but on the focused field ends its editing; one on
        // a widget that cannot act (a dimmed APPLY) keeps the typing going.
        const auto* pressedWidget = dynamic_cast<Selectable*>(press);
        const bool refused = pressedWidget != nullptr && !pressedWidget->IsInteractable();
        if (InputField* focused = Focused(); focused && press != focused && !refused) {
            focused->DeactivateInputField();
        }
        m_pressTarget = press;
        // The drag handler is searched for separately from the press handler, so a press on a
        // button can still become a drag of something above it in the tree.
        m_dragCandidate = hitObject ? FindHandler<IDragHandler>(hitObject) : nullptr;
        m_dragTarget = nullptr;
        m_dragging = false;
        m_eligibleForClick = press != nullptr;
        m_pressPosition = input.pointerPosition;
        data.pressPosition = m_pressPosition;
        if (auto* s = dynamic_cast<Selectable*>(press)) {
            s->SetPressed(true);
        }
        if (auto* h = dynamic_cast<IPointerDownHandler*>(press)) {
            h->OnPointerDown(data);
        }
        // A handler that wants no threshold starts its drag on the press itself.
        // m_eligibleForClick stays set here, so releasing over the same widget still clicks it.
        if (auto* d = dynamic_cast<IDragHandler*>(m_dragCandidate.Get()); d && !d->UseDragThreshold()) {
            m_dragTarget = m_dragCandidate;
            m_dragging = true;
            d->OnBeginDrag(data);
        }
    }

    // The frame of the press is left out, as its delta was covered before the pointer went down.
    if (input.pointerHeld && !input.pointerDown) {
        // The distance is measured from the press point, not from frame to frame, so a slow drag
        // also gets there. A press at (100, 100) that has moved to (106, 108) is exactly 10 pixels
        // away and starts the drag. From then on the gesture can no longer be a click, and the
        // pressed look is dropped.
        if (!m_dragging && m_dragCandidate && glm::length(input.pointerPosition - m_pressPosition) >= DragThreshold) {
            m_dragging = true;
            m_dragTarget = m_dragCandidate;
            m_eligibleForClick = false;
            if (auto* s = dynamic_cast<Selectable*>(m_pressTarget.Get())) {
                s->SetPressed(false);
            }
            if (auto* d = dynamic_cast<IDragHandler*>(m_dragTarget.Get())) {
                d->OnBeginDrag(data);
            }
        }
        // This also runs in the frame that crossed the threshold, so OnBeginDrag is followed at
        // once by an OnDrag with that frame's movement.
        if (m_dragging && data.delta != glm::vec2(0.0f)) {
            if (auto* d = dynamic_cast<IDragHandler*>(m_dragTarget.Get())) {
                d->OnDrag(data);
            }
        }
    }

    if (input.wheel != 0.0f && hitObject) {
        if (auto* s = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(hitObject))) {
            s->OnScroll(data);
        }
    }

    if (input.pointerUp) {
        Component* press = m_pressTarget.Get();
        if (auto* s = dynamic_cast<Selectable*>(press)) {
            s->SetPressed(false);
        }
        if (auto* h = dynamic_cast<IPointerUpHandler*>(press)) {
            h->OnPointerUp(data);
        }
        // A click needs the release to resolve to the same handler as the press; another child
        // graphic of the same button will do. A button that is not interactable reports onRefused
        // in place of the click.
        if (press && m_eligibleForClick && hitObject && FindPressHandler(hitObject) == press) {
            if (auto* c = dynamic_cast<IPointerClickHandler*>(press)) {
                const auto* selectable = dynamic_cast<Selectable*>(press);
                if (!selectable || selectable->IsInteractable()) {
                    c->OnPointerClick(data);
                } else if (auto* button = dynamic_cast<Button*>(press)) {
                    button->onRefused.Invoke();
                }
            }
        }
        // The end of a drag comes after OnPointerUp, and the targets are reset only after that, so
        // the handlers run with the gesture's state still in place.
        if (m_dragging) {
            if (auto* d = dynamic_cast<IDragHandler*>(m_dragTarget.Get())) {
                d->OnEndDrag(data);
            }
        }
        m_pressTarget = nullptr;
        m_dragTarget = nullptr;
        m_dragCandidate = nullptr;
        m_dragging = false;
        m_eligibleForClick = false;
    }

    RoutePageKeys(input, hitObject);

    // The focus is read again here because the handlers above may have moved it. A field that was
    // hidden or disabled while focused is deactivated instead of being given the text.
    if (InputField* focused = Focused()) {
        if (!focused->IsActiveAndEnabled()) {
            focused->DeactivateInputField();
        } else if (!input.typedText.empty() || input.backspaces > 0 || input.submit) {
            focused->TakeTyping(input.typedText, input.backspaces, input.submit);
        }
    }
}

// A scroll handler under the pointer that is not a ScrollRect fails the cast, and the search goes
// on through the laid-out views from the top down.
ScrollRect* UiSystem::PagedScrollView(GameObject* hitObject) const {
    if (hitObject != nullptr) {
        if (auto* hovered = dynamic_cast<ScrollRect*>(FindHandler<IScrollHandler>(hitObject))) {
            return hovered;
        }
    }
    for (auto it = m_scrollViews.rbegin(); it != m_scrollViews.rend(); ++it) {
        ScrollRect* scroll = it->Get();
        const RectTransform* view = scroll != nullptr ? scroll->ViewportRect() : nullptr;
        if (view == nullptr || !scroll->IsActiveAndEnabled() || !view->LaidOut()) {
            continue;
        }
        const ScreenRect& r = view->GetScreenRect();
        // The view counts as visible when the topmost graphic at its middle belongs to it, so one
        // covered by another screen is passed over. This needs a raycast-target graphic of the
        // view at that point.
        const Graphic* top = HitTest({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        if (top != nullptr && IsWithin(&top->GetGameObject(), scroll->GetGameObject())) {
            return scroll;
        }
    }
    return nullptr;
}

// Each key press in the frame is handled by itself, so two Page Down presses scroll two pages.
void UiSystem::RoutePageKeys(const InputFrame& input, GameObject* hitObject) {
    for (const KeyPress& press : input.keys) {
        if (press.key != Key::PageUp && press.key != Key::PageDown) {
            continue;
        }
        if (ScrollRect* scroll = PagedScrollView(hitObject)) {
            scroll->ScrollPages(press.key == Key::PageDown ? 1 : -1);
        }
    }
}

// The draw order is the order of appending: world texts first, then the canvases, then whatever
// m_closing adds. World texts record no hits, so they never catch the pointer.
void UiSystem::Build(Scene& scene, glm::vec2 screenSize, RenderList& list, const std::vector<UiDraw>& lastUi,
                     float dt) {
    m_building.clear();
    m_scrollViewsBuilding.clear();
    m_screensBuilding.clear();
    BuildWorldTexts(scene, list);

    // Root canvases: world-space ones first (behind), then screen-space ones
    // by sorting order; registration order breaks ties.
    std::vector<Canvas*> roots;
    // A canvas below another live one is reached through its ancestor's LayoutChildren; starting
    // from it here as well would lay it out twice.
    for (Canvas* c : scene.Registry().canvases) {
        if (!HasCanvasAncestor(c->GetGameObject())) {
            roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode == Canvas::RenderMode::WorldSpace;
        const bool bw = b->renderMode == Canvas::RenderMode::WorldSpace;
        if (aw != bw) {
            return aw;
        }
        return a->sortingOrder < b->sortingOrder;
    });

    Camera* camera = Camera::Rendering();
    for (Canvas* canvas : roots) {
        GameObject& object = canvas->GetGameObject();
        RectTransform* rt = object.GetComponent<RectTransform>();
        NodeState state;
        if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
            if (!camera || !rt || !camera->Draws(object.Layer())) {
                continue;
            }
            const glm::vec3 p = camera->WorldToScreenPoint(object.GetTransform().Position());
            // Points at or before the near plane, including those behind the camera, have no
            // usable place on the screen.
            if (p.z <= camera->nearClipPlane) {
                continue;
            }
            // Pixels per canvas unit at this depth, from the x scale alone, so the canvas stays
            // evenly scaled. The rectangle is placed so that its pivot falls on the object's
            // projected position.
            const float k = camera->PixelsPerUnitAt(p.z) * std::abs(object.GetTransform().LossyScale().x);
            state.affine.offset = glm::vec2(p.x, p.y);
            state.affine.scale = glm::vec2(k);
            PrepareNode(object);
            const LocalRect rect{-rt->pivot * rt->sizeDelta, rt->sizeDelta};
            rt->SetLayoutResult(rect, state.affine.Map(rect), state.affine.scale);
            EmitGraphics(object, rt->GetScreenRect(), state, list);
            LayoutChildren(object, rect, state, list);
        } else {
            // The layout space is the screen divided by the layout scale, so mapping it back
            // covers the whole window. The offset puts the local origin at the bottom left corner.
            // With a full scale factor of 2 and a layout scale of 1.6, panelGrowth is 1.25, the
            // part a lone panel can still gain.
            const float s = canvas->LayoutScale(screenSize);
            state.affine.offset = glm::vec2(0.0f, screenSize.y);
            state.affine.scale = glm::vec2(s);
            const LocalRect rect{glm::vec2(0.0f), screenSize / s};
            state.fitsScreen = true;
            state.screenBounds = rect;
            state.panelGrowth = canvas->ScaleFactor(screenSize) / s;
            PrepareNode(object);
            if (rt) {
                rt->SetLayoutResult(rect, state.affine.Map(rect), state.affine.scale);
            }
            EmitGraphics(object, state.affine.Map(rect), state, list);
            LayoutChildren(object, rect, state, list);
        }
    }
    // Until this swap the lists of the previous layout stay whole. The old ones are cleared at the
    // start of the next Build.
    m_hits.swap(m_building);
    m_scrollViews.swap(m_scrollViewsBuilding);
    m_closing.Update(std::move(m_screensBuilding), lastUi, dt, list);
    // The vector was moved from, so its contents are unspecified until it is cleared.
    m_screensBuilding.clear();
}

// Must run before the node's rectangle is computed, because a ContentSizeFitter writes its result
// into sizeDelta, which PreferredSize reads too. Axes without PreferredSize fitting keep their
// value.
void UiSystem::PrepareNode(GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* slider = dynamic_cast<Slider*>(c.get())) {
            slider->UpdateVisuals();
        } else if (auto* field = dynamic_cast<InputField*>(c.get())) {
            field->UpdateVisuals();
        }
        if (auto* s = dynamic_cast<Selectable*>(c.get())) {
            s->ApplyStateTint();
        }
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c.get())) {
            if (auto* rt = object.GetComponent<RectTransform>()) {
                const glm::vec2 preferred = PreferredSize(object);
                if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) {
                    rt->sizeDelta.x = preferred.x;
                }
                if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize) {
                    rt->sizeDelta.y = preferred.y;
                }
            }
        }
    }
}

// Later sources override earlier ones: sizeDelta, then an active layout group's size worked out
// from its children, then LayoutElement. A negative preferred value means "not set": sizeDelta
// (200, 50) with a preferred width of 120 and height of -1 gives (120, 50).
glm::vec2 UiSystem::PreferredSize(GameObject& object) {
    glm::vec2 own(0.0f);
    if (auto* rt = object.GetComponent<RectTransform>()) {
        own = rt->sizeDelta;
    }
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        std::vector<glm::vec2> sizes;
        for (const auto& child : object.Children()) {
            if (!child->ActiveSelf() || !child->GetComponent<RectTransform>()) {
                continue;
            }
            if (auto* e = child->GetComponent<LayoutElement>(); e && e->ignoreLayout) {
                continue;
            }
            sizes.push_back(PreferredSize(*child));
        }
        own = group->PreferredSize(sizes);
    }
    if (auto* e = object.GetComponent<LayoutElement>()) {
        if (e->preferredWidth >= 0.0f) {
            own.x = e->preferredWidth;
        }
        if (e->preferredHeight >= 0.0f) {
            own.y = e->preferredHeight;
        }
    }
    return own;
}

// A group can place its children only once it knows all their sizes, so they are prepared and
// measured in a first pass. The second pass lays out every child in tree order, which is also the
// drawing order, and prepares only those the first pass left out.
void UiSystem::LayoutChildren(GameObject& object, const LocalRect& rect, const NodeState& state, RenderList& list) {
    LayoutGroup* group = object.GetComponent<LayoutGroup>();
    if (group && !group->IsActiveAndEnabled()) {
        group = nullptr;
    }
    std::vector<GameObject*> laidOut;
    std::vector<glm::vec2> sizes;
    if (group) {
        for (const auto& child : object.Children()) {
            if (!child->ActiveSelf() || !child->GetComponent<RectTransform>()) {
                continue;
            }
            if (auto* e = child->GetComponent<LayoutElement>(); e && e->ignoreLayout) {
                continue;
            }
            PrepareNode(*child);
            laidOut.push_back(child.get());
            sizes.push_back(PreferredSize(*child));
        }
    }
    const std::vector<LocalRect> arranged = group ? group->Arrange(rect, sizes) : std::vector<LocalRect>{};

    // Layout only changes fields of widgets, never the tree, so the live
    // child list can be walked directly.
    for (const auto& child : object.Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        // `laidOut`, `sizes` and `arranged` run in parallel, so the child's position in the first
        // is its index in the last. Children with ignoreLayout are not found and use their own
        // anchors.
        auto it = std::find(laidOut.begin(), laidOut.end(), child.get());
        if (it != laidOut.end()) {
            LayoutNode(*child, *rt, arranged[static_cast<std::size_t>(it - laidOut.begin())], state, list);
        } else {
            PrepareNode(*child);
            LayoutNode(*child, *rt, rt->ComputeRect(rect), state, list);
        }
    }
}

// Equal anchors mark a fixed size. A dialog in front of a stretched background counts as one
// panel; two buttons side by side count as two, and neither grows.
bool UiSystem::IsOnlyPanel(const RectTransform& rt) {
    const GameObject* parent = rt.GetGameObject().Parent();
    if (parent == nullptr) {
        return false;
    }
    int panels = 0;
    for (const auto& child : parent->Children()) {
        const RectTransform* other = child->ActiveSelf() ? child->GetComponent<RectTransform>() : nullptr;
        if (other != nullptr && other->anchorMin == other->anchorMax) {
            ++panels;
        }
    }
    return panels == 1;
}

// Works on the node's own copy of the state, and only while all its ancestors below the canvas
// cover the whole screen. Clearing fitsScreen stops nodes further down from being fitted again.
void UiSystem::FitInsideScreen(const RectTransform& rt, const LocalRect& rect, NodeState& state) {
    const bool wholeScreen = rt.anchorMin == glm::vec2(0.0f) && rt.anchorMax == glm::vec2(1.0f) &&
                             rt.sizeDelta == glm::vec2(0.0f) && rt.anchoredPosition == glm::vec2(0.0f);
    if (wholeScreen) {
        state.screenBounds = rect;  // a screen's root: its panels fit the same screen
        return;
    }
    state.fitsScreen = false;
    if (rt.anchorMin != rt.anchorMax) {
        return;  // a bar along an edge: laid out with the canvas
    }
    // A screen's one panel grows to the full interface size about its
    // anchor, but only as far as it fits, and is kept inside: no screen ever
    // leaves the window. Free widgets side by side (the map's planets, the
    // battle's buttons) would grow into their neighbours, so they only shrink
    // when one alone is larger than the window.
    const LocalRect& bounds = state.screenBounds;
    const float fit =
        std::min(bounds.size.x / std::max(rect.size.x, 1.0f), bounds.size.y / std::max(rect.size.y, 1.0f));
    // The fit caps the growth and can also push it below 1. In bounds of 800 by 600, a 400 by 300
    // panel with growth 1.5 has a fit of 2, so k is 1.5.
    const float k = std::min(IsOnlyPanel(rt) ? state.panelGrowth : 1.0f, fit);
    if (k == 1.0f) {
        return;
    }
    // Scaling is about the anchor, then the result is clamped into the bounds. For that panel
    // centred at (400, 300), min goes from (200, 150) to (100, 75) and no clamping is needed. The
    // shift of (-200, -150) makes up for the mapping scaling about the local origin: 200 * 1.5 -
    // 200 = 100.
    const glm::vec2 anchor = bounds.min + rt.anchorMin * bounds.size;
    const glm::vec2 grownMin = anchor + (rect.min - anchor) * k;
    const glm::vec2 inside = glm::clamp(grownMin, bounds.min, bounds.Max() - rect.size * k);
    const glm::vec2 shift = anchor * (1.0f - k) + (inside - grownMin);
    state.affine.offset.x += shift.x * state.affine.scale.x;
    state.affine.offset.y -= shift.y * state.affine.scale.y;
    state.affine.scale *= k;
}

void UiSystem::LayoutNode(GameObject& object, RectTransform& rt, const LocalRect& rect, const NodeState& parent,
                          RenderList& list) {
    NodeState state = parent;
    if (parent.fitsScreen) {
        FitInsideScreen(rt, rect, state);
    }
    const glm::vec3 scale = object.GetTransform().LocalScale();
    if (scale.x != 1.0f || scale.y != 1.0f) {
        // Moves the offset so the pivot keeps its place on the screen while everything scales
        // around it. With the pivot at x = 100, outer scale 2 and local scale 0.5, the offset
        // gains 100, and 100 * 2 * 0.5 + 100 is still 200.
        const glm::vec2 pivotPoint = rect.min + rect.size * rt.pivot;
        const glm::vec2 outer = state.affine.scale;
        state.affine.offset.x += pivotPoint.x * outer.x * (1.0f - scale.x);
        state.affine.offset.y -= pivotPoint.y * outer.y * (1.0f - scale.y);
        state.affine.scale *= glm::vec2(scale.x, scale.y);
    }
    const ScreenRect screen = state.affine.Map(rect);
    rt.SetLayoutResult(rect, screen, state.affine.scale);

    // Read before the node's own graphics are emitted, so a group affects its own object too.
    // Alphas multiply down the tree (0.5 inside 0.5 gives 0.25), and raycasts once switched off
    // cannot be switched on again below.
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>()) {
        state.alpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    const ScreenFade* fade = object.GetComponent<ScreenFade>();
    if (fade != nullptr && !fade->IsActiveAndEnabled()) {
        fade = nullptr;
    }
    // Together with the list's size after the children, this marks the draws of the whole subtree,
    // which m_closing receives for a fading screen.
    const std::size_t firstDraw = list.ui.size();
    EmitGraphics(object, screen, state, list);
    if (ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll != nullptr && scroll->IsActiveAndEnabled()) {
        m_scrollViewsBuilding.emplace_back(scroll);
    }

    // Masks and scroll viewports clip what lies below them.
    bool clips = object.GetComponent<RectMask2D>() != nullptr;
    if (const ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll && !scroll->viewport) {
        clips = true;
    }
    // A viewport is recognised from its direct parent only, so it must be an immediate child of
    // the ScrollRect.
    if (object.Parent()) {
        if (const ScrollRect* scroll = object.Parent()->GetComponent<ScrollRect>();
            scroll && scroll->viewport.Get() == &rt) {
            clips = true;
        }
    }
    // The clip is narrowed after the node's own graphics went out, so a mask limits its children
    // but not itself.
    if (clips) {
        state.clip = Intersect(state.clip, screen);
    }
    LayoutChildren(object, rect, state, list);
    if (fade != nullptr) {
        m_screensBuilding.push_back(
            {fade->GetGameObject().InstanceId(), firstDraw, list.ui.size(), fade->FadeSeconds()});
    }
}

void UiSystem::EmitGraphics(GameObject& object, const ScreenRect& rect, const NodeState& state, RenderList& list) {
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        Color color = graphic->color * graphic->StateTint();
        color.a *= state.alpha;
        // A button that cannot act dims its label with its face, so it never
        // reads as usable.
        if (const GameObject* parent = object.Parent(); parent != nullptr && dynamic_cast<Text*>(graphic) != nullptr) {
            if (const Button* button = parent->GetComponent<Button>();
                button != nullptr && button->IsActiveAndEnabled() && !button->IsInteractable()) {
                color.a *= button->disabledColor.a;
            }
        }
        UiDraw draw;
        draw.clip = state.clip;
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            draw.kind = UiDraw::Kind::Quad;
            draw.quad.rect = rect;
            draw.quad.tint = color;
            draw.quad.hasSprite = image->sprite != nullptr;
            if (image->sprite) {
                draw.quad.sprite = image->sprite->Look();
            }
            draw.quad.fill = image->fillMethod;
            draw.quad.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            draw.kind = UiDraw::Kind::Text;
            draw.text.rect = rect;
            draw.text.text = text->text;
            draw.text.color = color;
            // Text follows the vertical scale: size 20 at scale 1.33 is 26.6 and rounds to 27. The
            // floor of 1 keeps tiny scales from giving size 0.
            draw.text.fontSize =
                std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * state.affine.scale.y)));
            draw.text.align = text->alignment;
            draw.text.wrap = text->wrap;
        } else {
            continue;
        }
        // Only the draw is skipped for an invisible graphic. It is still recorded as a hit below,
        // so a fully transparent image can catch the pointer.
        if (color.a > 0.0f && !(draw.kind == UiDraw::Kind::Text && draw.text.text.empty())) {
            list.ui.push_back(draw);
        }
        if (graphic->raycastTarget && state.blocksRaycasts) {
            // Hits are cut to the clip as well, so a row scrolled out of its viewport cannot be
            // pressed where it is not seen.
            const ScreenRect hitRect = IsEmpty(state.clip) ? rect : Intersect(state.clip, rect);
            m_building.push_back({hitRect, Handle<Graphic>(graphic)});
        }
    }
}

void UiSystem::BuildWorldTexts(Scene& scene, RenderList& list) {
    Camera* camera = Camera::Rendering();
    if (!camera) {
        return;
    }
    for (TextMesh* mesh : scene.Registry().textMeshes) {
        if (mesh->text.empty() || !camera->Draws(mesh->GetGameObject().Layer())) {
            continue;
        }
        const Transform& t = mesh->GetTransform();
        const glm::vec3 p = camera->WorldToScreenPoint(t.Position());
        if (p.z <= camera->nearClipPlane) {
            continue;
        }
        // Height in pixels at the text's depth, kept between 4 and 256 after rounding, so very
        // near or far texts stay within a bounded font size.
        const float pixels = mesh->characterSize * std::abs(t.LossyScale().y) * camera->PixelsPerUnitAt(p.z);
        const int fontSize = std::clamp(static_cast<int>(std::lround(pixels)), 4, 256);
        // Colour tags take no room on the screen, so they are stripped for measuring; the draw
        // keeps the tagged text.
        const glm::vec2 size = m_frontEnd.MeasureText(StripColorTags(mesh->text), fontSize);
        // The anchors go row by row, three to a row.
        const int a = static_cast<int>(mesh->anchor);
        // Anchor value 5 gives column 2 and row 1, so the fraction is (1, 0.5): the rectangle is
        // moved left by its full width and up by half its height, which puts the middle of its
        // right edge on the projected point.
        const int column = a % 3;
        const int row = a / 3;
        const glm::vec2 fraction(static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f);
        UiDraw draw;
        draw.kind = UiDraw::Kind::Text;
        draw.text.rect = ScreenRect{p.x - size.x * fraction.x, p.y - size.y * fraction.y, size.x, size.y};
        draw.text.text = mesh->text;
        draw.text.color = mesh->color;
        draw.text.fontSize = fontSize;
        draw.text.align = mesh->anchor;
        draw.text.wrap = false;
        list.ui.push_back(draw);
    }
}

// The answer is the one stored by the latest input routing, not a new hit test, and a current
// engine must exist.
bool EventSystem::IsPointerOverUI() {
    return Engine::Current()->GetUi().PointerOverUI();
}

}  // namespace engine
