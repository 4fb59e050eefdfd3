/*
 * Trims an object tree by detaching the topmost subtrees that only draw and that nothing else in
 * the tree points at. The walk starts below the prototype; each child is tested by its components
 * first, then against the references held by the rest of the tree. A child that stays is searched
 * in turn, so a drawing part under a kept object can still go. References are gathered afresh for
 * each candidate, because the skipped subtree differs and earlier removals take their references
 * with them.
 */
#include "platform/engine/VisualStrip.h"

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PartMotion.h"
#include "platform/engine/Particles.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// Every scene object or component a component's fields point at.
class ReferenceCollector final : public FieldVisitor {
public:
    explicit ReferenceCollector(std::unordered_set<const Object*>& out) : m_out(out) {}

    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, Color&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void VisitEnum(std::string_view, EnumAccess&) override {}
    // References inside lists and nested structs count too, so both are walked with this same
    // visitor.
    void VisitList(std::string_view, ListAccess& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(*this, i);
        }
    }
    void VisitStruct(std::string_view, StructAccess& s) override { s.VisitFields(*this); }
    void VisitObjectRef(std::string_view, ObjectRefAccess& r) override {
        // Unset references are left out, so the set holds only real targets.
        if (const Object* target = r.Get()) {
            m_out.insert(target);
        }
    }
    void VisitAssetRef(std::string_view, AssetRefAccess&) override {}

private:
    std::unordered_set<const Object*>& m_out;
};

// A part's motion only moves what is drawn, so it goes with its shapes.
bool IsDrawing(const Component& component) {
    // The casts also match derived classes, so the Graphic test covers Image and Text. A component
    // that matches none of them keeps its object.
    return dynamic_cast<const MeshRenderer*>(&component) != nullptr ||
           dynamic_cast<const PartMotion*>(&component) != nullptr ||
           dynamic_cast<const TextMesh*>(&component) != nullptr ||
           dynamic_cast<const ParticleBurst*>(&component) != nullptr ||
           dynamic_cast<const Pulse*>(&component) != nullptr || dynamic_cast<const Graphic*>(&component) != nullptr ||
           dynamic_cast<const Canvas*>(&component) != nullptr ||
           dynamic_cast<const CanvasGroup*>(&component) != nullptr ||
           dynamic_cast<const RectTransform*>(&component) != nullptr;
}

// True when every object of the subtree has components and all of them draw.
bool OnlyDrawing(const GameObject& object) {
    // Failing here also fails every ancestor's test: a mesh object with an empty child is itself
    // kept.
    if (object.Components().empty()) {
        return false;
    }
    for (const auto& component : object.Components()) {
        if (!IsDrawing(*component)) {
            return false;
        }
    }
    for (const auto& child : object.Children()) {
        if (!OnlyDrawing(*child)) {
            return false;
        }
    }
    return true;
}

void CollectReferences(const GameObject& object, const GameObject* skip, std::unordered_set<const Object*>& out) {
    // Cuts off the candidate's whole subtree, so references its own objects make to each other do
    // not count as outside use.
    if (&object == skip) {
        return;
    }
    ReferenceCollector collector(out);
    for (const auto& component : object.Components()) {
        component->VisitFields(collector);
    }
    for (const auto& child : object.Children()) {
        CollectReferences(*child, skip, out);
    }
}

// A reference may name the object or one of its components, at any depth; a single hit keeps the
// whole candidate.
bool IsReferenced(const GameObject& object, const std::unordered_set<const Object*>& references) {
    if (references.contains(&object)) {
        return true;
    }
    for (const auto& component : object.Components()) {
        if (references.contains(component.get())) {
            return true;
        }
    }
    for (const auto& child : object.Children()) {
        if (IsReferenced(*child, references)) {
            return true;
        }
    }
    return false;
}

int CountObjects(const GameObject& object) {
    // The object itself counts, so a leaf gives 1 and an object with two leaf children gives 3.
    int count = 1;
    for (const auto& child : object.Children()) {
        count += CountObjects(*child);
    }
    return count;
}

int StripBelow(GameObject& root, GameObject& object) {
    int removed = 0;
    // Raw pointers are copied out first because detaching changes the child list, which must not
    // happen while it is being iterated.
    std::vector<GameObject*> children;
    for (const auto& child : object.Children()) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        if (OnlyDrawing(*child)) {
            std::unordered_set<const Object*> references;
            // Gathered from the root, not from `object`, since a reference may come from anywhere
            // in the template.
            CollectReferences(root, child, references);
            if (!IsReferenced(*child, references)) {
                // Counted before the detach, as the child must not be touched afterwards.
                removed += CountObjects(*child);
                object.DetachChild(child);  // the returned owner frees it
                continue;
            }
        }
        // Reached when the child does more than draw or is still referenced; its children are then
        // tried one by one.
        removed += StripBelow(root, *child);
    }
    return removed;
}

}  // namespace

int StripVisualChildren(GameObject& prototype) {
    if (!prototype.IsPrototype()) {
        return 0;  // a running object would need its hooks; only templates are trimmed
    }
    // The prototype itself is never a candidate, even if it only draws.
    return StripBelow(prototype, prototype);
}

}  // namespace engine
