/*
 * Works out what a player could read and reach at this moment. Texts come from the render list of
 * the last frame, so a change in the scene shows up in them after the next frame, while widgets
 * and components are looked up in the live scene. FindWidgets does the filtering, probing and
 * sorting for the widget finders, which differ in the predicate they pass. Labels and shown texts
 * both go through PlainText before they are compared, so a needle has to be written without tags.
 */
#include "app/script/ShownWidgets.h"

#include "platform/engine/ColorUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Operations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

namespace app {
namespace {

// Takes what stands between '<' and '>', without the brackets. Text that is none of these tags is
// kept by PlainText as part of the sentence.
bool IsStyleTag(std::string_view tag) {
    return tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag.starts_with("size=");
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect: one
// spanning 0 to 10 and one starting at 10 give false.
bool Intersects(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The part of `a` inside `b` (the two intersect).
engine::ScreenRect Intersect(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    // With `a` spanning 0 to 10 and `b` spanning 4 to 14, x0 is 4 and the width is 10 - 4 = 6.
    // Rectangles that do not meet would give a negative size, so callers test Intersects first.
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.x + a.w, b.x + b.w) - x0, std::min(a.y + a.h, b.y + b.h) - y0};
}

// Visits a parent before its children and drops the whole subtree of an inactive object. This
// order decides the N-th component and breaks ties between widgets at the same place.
void ForEachActiveObject(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    visit(object);
    for (const auto& child : object.Children()) {
        ForEachActiveObject(*child, visit);
    }
}

void ForEachActiveObject(engine::Engine& engine, const std::function<void(engine::GameObject&)>& visit) {
    for (const auto& root : engine.GetScene().Roots()) {
        ForEachActiveObject(*root, visit);
    }
}

// The hit graphic may be a child of the widget, such as its label, so the walk goes up the
// parents. A null object gives false.
bool IsDescendantOrSelf(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
        path.insert(0, o->Name() + "/");
    }
    return path;
}

// The label texts of a widget: every text below a button, an input field's
// text and placeholder.
std::string WidgetLabels(engine::Selectable& widget) {
    std::string labels;
    if (auto* field = dynamic_cast<engine::InputField*>(&widget)) {
        labels = field->GetText();
        // The newline between the two texts keeps a one-line needle from matching across their
        // border. An input field without a placeholder is matched by its text alone.
        if (engine::Text* placeholder = field->placeholder.Get()) {
            labels += "\n" + placeholder->text;
        }
        return PlainText(labels);
    }
    for (engine::Text* text : widget.GetComponentsInChildren<engine::Text>()) {
        labels += text->text + "\n";
    }
    return PlainText(labels);
}

std::string ClickOperation(engine::Selectable& widget) {
    // Reports the first click binding, for display. FindWidgetsByOperation checks the bindings
    // itself, so a widget found by its second operation still shows the first one here.
    for (engine::UiBinding* binding : widget.GetComponents<engine::UiBinding>()) {
        if (binding->trigger == engine::UiBinding::Trigger::Click) {
            return binding->operation;
        }
    }
    return {};
}

// Collects the widgets that pass `matches` and that at least one probe point finds drawn, in
// reading order. Widgets covered by something else stay in the list with `reachable` false, so a
// caller can say what is in the way.
std::vector<ShownWidget> FindWidgets(engine::Engine& engine, const std::function<bool(engine::Selectable&)>& matches) {
    struct Found {
        engine::ScreenRect rect;
        ShownWidget widget;
    };
    std::vector<Found> found;
    const glm::vec2 screen(engine.ScreenSize());
    const engine::ScreenRect screenRect{0.0f, 0.0f, screen.x, screen.y};
    ForEachActiveObject(engine, [&](engine::GameObject& object) {
        for (engine::Selectable* widget : object.GetComponents<engine::Selectable>()) {
            const engine::RectTransform* rt = object.GetComponent<engine::RectTransform>();
            // The layout test has to come before GetScreenRect is used below, since a rectangle
            // that was not laid out has no meaningful place on the screen.
            if (!widget->Enabled() || !widget->IsInteractable() || rt == nullptr || !rt->LaidOut()) {
                continue;
            }
            const engine::ScreenRect& rect = rt->GetScreenRect();
            if (rect.w <= 0.0f || rect.h <= 0.0f || !Intersects(rect, screenRect) || !matches(*widget)) {
                continue;
            }
            // The centre, or else the first point of a grid over the widget
            // that the pointer would reach: a player taps what is visible.
            ShownWidget shown;
            // The field defaults to true, and the probe loop runs only while it is false. Without
            // this line no point would be tested and the widget would be dropped as not drawn.
            shown.reachable = false;
            shown.label = WidgetLabels(*widget);
            shown.operation = ClickOperation(*widget);
            shown.x = rect.x;
            shown.width = rect.w;
            if (const auto* slider = dynamic_cast<const engine::Slider*>(widget)) {
                // For a slider, x and width describe the track instead of the whole widget, so a
                // percentage can be turned into a point: a track at x 100 with width 200 has 25
                // percent at 150.
                shown.handle = slider->NormalizedValue();
                shown.x = slider->TrackRect().x;
                shown.width = slider->TrackRect().w;
            }
            bool drawn = false;
            constexpr int Grid = 7;
            // Stops at the first point that reaches the widget, so a widget with a free centre
            // costs a single hit test and a fully covered one costs 49.
            for (int k = 0; k < Grid * Grid && !shown.reachable; ++k) {
                const int row = k / Grid;
                // Probe 0 is the centre, in place of the top-left cell. The others are cell
                // centres: k = 8 is row 1, column 1, which lies at 1.5 / 7, about 0.21 of the
                // width and of the height.
                const glm::vec2 at = k == 0 ? glm::vec2(0.5f)
                                            : glm::vec2((static_cast<float>(k % Grid) + 0.5f) / Grid,
                                                        (static_cast<float>(row) + 0.5f) / Grid);
                const glm::vec2 point(rect.x + rect.w * at.x, rect.y + rect.h * at.y);
                engine::Graphic* hit = engine.GetUi().HitTest(point);
                if (hit == nullptr) {
                    continue;
                }
                // A hit on a foreign object counts too: it shows that something is drawn there,
                // which is what tells a covered widget from one that is not shown.
                drawn = true;
                if (IsDescendantOrSelf(&hit->GetGameObject(), object)) {
                    shown.reachable = true;
                    shown.centre = point;
                } else if (shown.coveredBy.empty()) {
                    // Keeps the first object in the way, in probing order. It can be set on a
                    // widget that a later point reaches, so `reachable` has to be looked at first.
                    shown.coveredBy = PathOf(hit->GetGameObject());
                }
            }
            if (!drawn) {
                continue;  // nothing drawn takes the press: not shown to the player
            }
            // The widget's own rectangle is kept for sorting, because `shown.x` may have been
            // replaced by the track of a slider.
            found.push_back({rect, shown});
        }
    });
    // Sorts by top edge, then by left edge. The comparison is exact, so of two neighbours the one
    // half a pixel higher comes first, even when it stands further right. Equal corners keep the
    // scene order, which keeps N stable between calls.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.rect.y != b.rect.y) {
            return a.rect.y < b.rect.y;
        }
        return a.rect.x < b.rect.x;
    });
    std::vector<ShownWidget> widgets;
    widgets.reserve(found.size());
    for (const Found& f : found) {
        widgets.push_back(f.widget);
    }
    return widgets;
}

}  // namespace

// Removes colour tags first, then the known style tags; any other '<' stays. "<b>Go</b> <3"
// becomes "Go <3", because no '>' follows the last bracket.
std::string PlainText(std::string_view text) {
    const std::string colourless = engine::StripColorTags(text);
    std::string plain;
    for (std::size_t i = 0; i < colourless.size(); ++i) {
        if (colourless[i] == '<') {
            const std::size_t close = colourless.find('>', i);
            if (close != std::string::npos && IsStyleTag(std::string_view(colourless).substr(i + 1, close - i - 1))) {
                // Jumps to the closing bracket; the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        plain += colourless[i];
    }
    return plain;
}

namespace {

// Each shown text (last frame) that contains `needle`, with its drawn rectangle.
template <class Found>
void ForEachShownText(engine::Engine& engine, std::string_view needle, Found&& found) {
    const glm::vec2 screen(engine.ScreenSize());
    const engine::ScreenRect screenRect{0.0f, 0.0f, screen.x, screen.y};
    for (const engine::UiDraw& draw : engine.LastRenderList().ui) {
        // Fully transparent texts are in the render list but cannot be read, so they do not count
        // as shown.
        if (draw.kind != engine::UiDraw::Kind::Text || draw.text.color.a <= 0.0f) {
            continue;
        }
        // A clip without width or height is taken as no clipping at all, both here and when the
        // visible part is computed below.
        const bool clipped = draw.clip.w > 0.0f && draw.clip.h > 0.0f && !Intersects(draw.clip, draw.text.rect);
        if (clipped || !Intersects(draw.text.rect, screenRect)) {
            continue;
        }
        std::string plain = PlainText(draw.text.text);
        // An empty needle matches each shown text.
        if (plain.find(needle) != std::string::npos) {
            found(std::move(plain),
                  draw.clip.w > 0.0f && draw.clip.h > 0.0f ? Intersect(draw.clip, draw.text.rect) : draw.text.rect);
        }
    }
}

}  // namespace

std::vector<std::string> FindShownTexts(engine::Engine& engine, std::string_view needle) {
    std::vector<std::string> found;
    ForEachShownText(engine, needle,
                     [&](std::string plain, const engine::ScreenRect&) { found.push_back(std::move(plain)); });
    return found;
}

std::vector<glm::vec2> FindShownTextCentres(engine::Engine& engine, std::string_view needle) {
    std::vector<glm::vec2> found;
    ForEachShownText(engine, needle, [&](const std::string&, const engine::ScreenRect& rect) {
        found.emplace_back(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    });
    return found;
}

std::string ShownTextsSummary(engine::Engine& engine) {
    std::string summary;
    int count = 0;
    for (const engine::UiDraw& draw : engine.LastRenderList().ui) {
        // Transparent, clipped and off-screen texts are not filtered out here, so the summary may
        // list a text that FindShownTexts does not return.
        if (draw.kind != engine::UiDraw::Kind::Text || draw.text.text.empty()) {
            continue;
        }
        // Twelve texts are listed; a thirteenth adds the dots and ends the loop, which keeps a
        // failure message short.
        if (++count > 12) {
            summary += " | ...";
            break;
        }
        summary += (summary.empty() ? "" : " | ") + PlainText(draw.text.text).substr(0, 60);
    }
    return summary.empty() ? "; nothing is shown" : "; shown: " + summary;
}

std::vector<ShownWidget> FindWidgetsByLabel(engine::Engine& engine, std::string_view needle) {
    // The needle is captured as a view. That holds because FindWidgets runs the predicate before
    // it returns and does not store it.
    return FindWidgets(engine, [needle](engine::Selectable& widget) {
        return WidgetLabels(widget).find(needle) != std::string::npos;
    });
}

std::vector<ShownWidget> FindWidgetsByOperation(engine::Engine& engine, std::string_view operation) {
    return FindWidgets(engine, [operation](engine::Selectable& widget) {
        // Restricts the search to buttons: another kind of widget with a click binding for the
        // same operation is left out.
        if (dynamic_cast<engine::Button*>(&widget) == nullptr) {
            return false;
        }
        for (engine::UiBinding* binding : widget.GetComponents<engine::UiBinding>()) {
            if (binding->trigger == engine::UiBinding::Trigger::Click && binding->operation == operation) {
                return true;
            }
        }
        return false;
    });
}

std::vector<ShownWidget> FindSlidersByOperation(engine::Engine& engine, std::string_view operation) {
    return FindWidgets(engine, [operation](engine::Selectable& widget) {
        if (dynamic_cast<engine::Slider*>(&widget) == nullptr) {
            return false;
        }
        for (engine::UiBinding* binding : widget.GetComponents<engine::UiBinding>()) {
            // Sliders are matched by their value-changed bindings; a click binding with the same
            // operation does not count.
            if (binding->trigger == engine::UiBinding::Trigger::ValueChanged && binding->operation == operation) {
                return true;
            }
        }
        return false;
    });
}

std::string OpenScreens(engine::Engine& engine) {
    std::string screens;
    for (const auto& root : engine.GetScene().Roots()) {
        for (const auto& layer : root->Children()) {
            // Layers are looked for among the direct children of the scene roots, by the end of
            // their name. Renaming a layer object therefore changes what is reported here.
            if (!layer->ActiveInHierarchy() || !layer->Name().ends_with("Layer") || layer->Name() == "HudLayer") {
                continue;
            }
            for (const auto& screen : layer->Children()) {
                if (screen->ActiveInHierarchy()) {
                    screens += (screens.empty() ? "" : " + ") + layer->Name() + "/" + screen->Name();
                }
            }
        }
    }
    // With no screen open in any layer, the fixed text stands for the plain game view, so the
    // result is never empty.
    return screens.empty() ? "the ship" : screens;
}

std::vector<ShownWidget> FindAllWidgets(engine::Engine& engine) {
    // Accepts every kind of Selectable, so sliders are returned along with buttons and input
    // fields.
    return FindWidgets(engine, [](engine::Selectable&) { return true; });
}

std::vector<glm::vec3> FindComponentPositions(engine::Engine& engine, std::string_view typeName) {
    std::vector<glm::vec3> positions;
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    ForEachActiveObject(engine, [&](engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            const engine::Component& each = *component;
            // `each` is a reference, so typeid gives the component's real class. The match is
            // exact: a derived class is not found under the name of its base.
            if (each.Enabled() && registry.NameOf(typeid(each)) == typeName) {
                positions.push_back(object.GetTransform().Position());
                // Leaves the visit of this object, so an object carrying two such components is
                // counted once.
                return;
            }
        }
    });
    return positions;
}

// Walks and filters exactly as FindComponentPositions does, so the same index means the same
// object in both results.
std::vector<glm::vec3> FindComponentAimPoints(engine::Engine& engine, std::string_view typeName) {
    std::vector<glm::vec3> points;
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    ForEachActiveObject(engine, [&](engine::GameObject& object) {
        for (const auto& component : object.Components()) {
            const engine::Component& each = *component;
            if (each.Enabled() && registry.NameOf(typeid(each)) == typeName) {
                // The centre is in the object's local space. Without a collider it stays at the
                // local origin, which is the object's position; with both kinds the sphere is
                // used.
                glm::vec3 centre(0.0f);
                if (const auto* sphere = object.GetComponent<engine::SphereCollider>()) {
                    centre = sphere->center;
                } else if (const auto* box = object.GetComponent<engine::BoxCollider>()) {
                    centre = box->center;
                }
                // The transform carries the collider's offset into the world, so a moved or turned
                // object is still aimed at correctly.
                points.push_back(object.GetTransform().TransformPoint(centre));
                return;
            }
        }
    });
    return points;
}

std::optional<glm::vec3> FindComponentPosition(engine::Engine& engine, std::string_view typeName) {
    std::optional<glm::vec3> position;
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    ForEachActiveObject(engine, [&](engine::GameObject& object) {
        // The walk cannot be stopped from inside, so once a position is found the remaining visits
        // return at once. Without a match the result stays empty.
        if (position) {
            return;
        }
        for (const auto& component : object.Components()) {
            const engine::Component& each = *component;
            if (each.Enabled() && registry.NameOf(typeid(each)) == typeName) {
                position = object.GetTransform().Position();
                return;
            }
        }
    });
    return position;
}

}  // namespace app
