/*
 * Builds object trees and data assets from JSON, noting problems with their place in the file and
 * going on where it can. BuildObject makes objects and components recursively, and JsonFieldReader
 * hands JSON values to each VisitFields by name. Template instances and references to objects or
 * asset files are queued on the way. BuildInstances has to run before ResolveReferences: overrides
 * may queue further references, and a "ref" may point into an instance that is still an empty
 * placeholder.
 */
#include "platform/engine/ContentLoader.h"

#include "platform/engine/ColorUtil.h"
#include "platform/engine/Fields.h"
#include "platform/engine/JsonLimits.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace engine {

using detail::ComponentAccess;

using nlohmann::json;

// Makes one step of a JSON Pointer, where '~' is written "~0" and '/' is written "~1": the key
// "a/b" gives "/a~1b". Going character by character keeps the added tildes from being escaped
// again.
std::string JsonPointerPart(std::string_view key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

std::string TypeOf(const json& j) {
    if (j.is_null()) {
        return "null";
    }
    if (j.is_boolean()) {
        return "a boolean";
    }
    // Has to come before is_number(), which is true of integers as well.
    if (j.is_number_integer()) {
        return "an integer";
    }
    if (j.is_number()) {
        return "a number";
    }
    if (j.is_string()) {
        return "a text";
    }
    if (j.is_array()) {
        return "a list";
    }
    return "an object";
}

// Reads fields from a JSON object (by name), or a single value (list elements).
class JsonFieldReader final : public FieldVisitor {
public:
    // Object mode.
    JsonFieldReader(ContentLoader& loader, const json& object, std::string pointer)
        : m_loader(loader), m_node(object), m_pointer(std::move(pointer)), m_elementMode(false) {}
    // Element mode.
    JsonFieldReader(ContentLoader& loader, const json& value, std::string pointer, bool)
        : m_loader(loader), m_node(value), m_pointer(std::move(pointer)), m_elementMode(true) {}

    // The names asked for so far in object mode; ReadFields reports the keys that are not among
    // them.
    const std::set<std::string, std::less<>>& Visited() const { return m_visited; }

    void Visit(std::string_view name, int& v) override {
        std::string p;
        if (const json* n = Node(name, p)) {
            // Checked as long long before narrowing: 3000000000 is reported as out of range
            // instead of being cut to an int. A number written 2.0 is not an integer to the parser
            // and is refused too. On a problem the field keeps its value.
            if (n->is_number_integer() && n->get<long long>() >= std::numeric_limits<int>::min() &&
                n->get<long long>() <= std::numeric_limits<int>::max()) {
                v = n->get<int>();
            } else if (n->is_number_integer()) {
                m_loader.Problem(p, "integer out of range");
            } else {
                Wrong(p, "an integer", *n);
            }
        }
    }
    void Visit(std::string_view name, float& v) override {
        std::string p;
        if (const json* n = Node(name, p)) {
            // Integers pass as well, so 3 is a valid float field.
            if (n->is_number()) {
                v = static_cast<float>(n->get<double>());
            } else {
                Wrong(p, "a number", *n);
            }
        }
    }
    void Visit(std::string_view name, bool& v) override {
        std::string p;
        if (const json* n = Node(name, p)) {
            if (n->is_boolean()) {
                v = n->get<bool>();
            } else {
                Wrong(p, "true or false", *n);
            }
        }
    }
    void Visit(std::string_view name, std::string& v) override {
        std::string p;
        if (const json* n = Node(name, p)) {
            if (n->is_string()) {
                v = n->get<std::string>();
            } else {
                Wrong(p, "a text", *n);
            }
        }
    }
    void Visit(std::string_view name, Color& v) override {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        if (n->is_string()) {
            // Hex texts alone are taken here; a colour name such as "red", which ParseTagColor
            // would accept, ends in the problem below.
            if (auto c = ParseHexColor(n->get<std::string>())) {
                v = *c;
                return;
            }
        } else if (n->is_array() && (n->size() == 3 || n->size() == 4)) {
            // Starts at 1, so a list of three numbers gets full alpha. List values are used as
            // they stand, neither divided by 255 nor clamped.
            glm::vec4 c(1.0f);
            bool ok = true;
            for (std::size_t i = 0; i < n->size(); ++i) {
                // Once one element is not a number, `ok` stays false and the field is left
                // untouched.
                ok = ok && (*n)[i].is_number();
                if (ok) {
                    c[static_cast<int>(i)] = static_cast<float>((*n)[i].get<double>());
                }
            }
            if (ok) {
                v = Color{c.r, c.g, c.b, c.a};
                return;
            }
        }
        m_loader.Problem(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + JsonExcerpt(*n));
    }
    void Visit(std::string_view name, glm::vec2& v) override { Vector(name, v); }
    void Visit(std::string_view name, glm::vec3& v) override { Vector(name, v); }
    void Visit(std::string_view name, glm::vec4& v) override { Vector(name, v); }

    void VisitEnum(std::string_view name, EnumAccess& e) override {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        if (!n->is_string()) {
            Wrong(p, "an enumeration value name", *n);
            return;
        }
        const std::string value = n->get<std::string>();
        // Gathers the names passed over, so that after a search without a match the message can
        // list every choice.
        std::string names;
        for (const EnumEntry& entry : e.Entries()) {
            if (entry.name == value) {
                e.Set(entry.value);
                return;
            }
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        }
        m_loader.Problem(p, "unknown enumeration value \"" + value + "\" (expected one of " + names + ")");
    }

    void VisitList(std::string_view name, ListAccess& list) override {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        if (!n->is_array()) {
            Wrong(p, "a list", *n);
            return;
        }
        // The list takes the JSON list's length first, then each element is read in place. A
        // malformed element is reported under its own index, such as "/points/2", and the others
        // are still read.
        list.Resize(n->size());
        for (std::size_t i = 0; i < n->size(); ++i) {
            // The extra argument selects element mode, where the reader answers any name with the
            // element itself.
            JsonFieldReader element(m_loader, (*n)[i], p + "/" + std::to_string(i), true);
            list.VisitElement(element, i);
        }
    }

    void VisitStruct(std::string_view name, StructAccess& s) override {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        if (!n->is_object()) {
            Wrong(p, "an object", *n);
            return;
        }
        // Goes through ReadFields and so through a reader of its own: names visited inside the
        // struct stay apart from the outer ones, and its unknown keys are reported under the
        // nested pointer.
        m_loader.ReadFields(*n, p, [&s](FieldVisitor& v) { s.VisitFields(v); }, {});
    }

    void VisitObjectRef(std::string_view name, ObjectRefAccess& ref) override {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        if (n->is_null()) {
            ref.Set(nullptr);
            return;
        }
        // Exactly one key is allowed, so {"ref": "A", "x": 1} is reported rather than half
        // understood.
        if (n->is_object() && n->size() == 1) {
            if (auto it = n->find("ref"); it != n->end() && it->is_string()) {
                // The target may not have been built yet, so the setter is queued with the path
                // and the type name for messages. The setter runs in ResolveReferences, and the
                // field it writes has to exist until then.
                m_loader.Defer(
                    {p, ContentLoader::Deferred::Kind::Ref, it->get<std::string>(), ref.Setter(), {}, ref.TypeName()});
                return;
            }
            if (auto it = n->find("prefab"); it != n->end() && it->is_string()) {
                m_loader.Defer({p,
                                ContentLoader::Deferred::Kind::Prefab,
                                it->get<std::string>(),
                                ref.Setter(),
                                {},
                                ref.TypeName()});
                return;
            }
        }
        m_loader.Problem(p, "expected null, {\"ref\": \"path/in/template\"} or {\"prefab\": \"Prefabs/...\"}, found " +
                                JsonExcerpt(*n));
    }

    void VisitAssetRef(std::string_view name, AssetRefAccess& ref) override {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        if (n->is_null()) {
            ref.Set(nullptr);
            return;
        }
        if (n->is_object() && n->size() == 1) {
            if (auto it = n->find("asset"); it != n->end() && it->is_string()) {
                // Data assets from other files wait for ResolveReferences as well, unlike the
                // inline asset below, which is built on the spot.
                m_loader.Defer({p,
                                ContentLoader::Deferred::Kind::Asset,
                                it->get<std::string>(),
                                {},
                                ref.Setter(),
                                ref.TypeName()});
                return;
            }
        }
        if (n->is_object() && n->contains("assetType")) {
            // A null result needs no message here, as BuildInlineAsset has already reported why.
            if (auto asset = m_loader.BuildInlineAsset(*n, p)) {
                if (!ref.Set(asset)) {
                    m_loader.Problem(p, "inline asset is not a " + ref.TypeName());
                }
            }
            return;
        }
        m_loader.Problem(p, "expected null, {\"asset\": \"Prefabs/...\"} or an inline asset, found " + JsonExcerpt(*n));
    }

private:
    // Finds the value for a field and the pointer to name it by in messages. In object mode a
    // missing key gives null, and the Visit methods then leave the field at its present value
    // without a problem: that is how defaults survive, and how overrides change just the fields
    // they name.
    const json* Node(std::string_view name, std::string& pointer) {
        if (m_elementMode) {
            pointer = m_pointer;
            return &m_node;
        }
        // Noted before the value is looked at, so a malformed value is reported once and not again
        // as an unknown field.
        m_visited.emplace(name);
        auto it = m_node.find(name);
        if (it == m_node.end()) {
            return nullptr;
        }
        pointer = m_pointer + JsonPointerPart(name);
        return &*it;
    }

    void Wrong(const std::string& pointer, const std::string& expected, const json& found) {
        m_loader.Problem(pointer, "expected " + expected + ", found " + TypeOf(found));
    }

    template <class V>
    void Vector(std::string_view name, V& v) {
        std::string p;
        const json* n = Node(name, p);
        if (!n) {
            return;
        }
        constexpr std::size_t Size = V::length();
        if (n->is_array() && n->size() == Size) {
            // Filled aside and assigned when complete, so a list with one bad number does not
            // leave the field half changed.
            V result{};
            for (std::size_t i = 0; i < Size; ++i) {
                if (!(*n)[i].is_number()) {
                    Wrong(p + "/" + std::to_string(i), "a number", (*n)[i]);
                    return;
                }
                result[static_cast<typename V::length_type>(i)] = static_cast<float>((*n)[i].get<double>());
            }
            v = result;
            return;
        }
        m_loader.Problem(p, "expected a list of " + std::to_string(Size) + " numbers, found " + JsonExcerpt(*n));
    }

    ContentLoader& m_loader;
    // A reference, not a copy: the JSON has to outlive the reader.
    const json& m_node;
    std::string m_pointer;
    bool m_elementMode;
    std::set<std::string, std::less<>> m_visited;
};

}  // namespace

ContentLoader::ContentLoader(Resources& resources, Scene& scene, std::string file)
    : m_resources(resources), m_scene(scene), m_file(std::move(file)) {}

// Writes "file: pointer: message"; the document's root, whose pointer is empty, is shown as "/".
void ContentLoader::Problem(const std::string& pointer, const std::string& message) {
    m_resources.AddProblem(m_file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
}

// Lets `visit` pull the fields it knows, then reports the keys nobody asked for, which catches
// misspelt names. `ignoredKeys` are those the caller handles itself, such as "type" and "enabled".
void ContentLoader::ReadFields(const json& object, const std::string& pointer,
                               const std::function<void(FieldVisitor&)>& visit,
                               const std::vector<std::string>& ignoredKeys) {
    JsonFieldReader reader(*this, object, pointer);
    // Has to come before the loop, since visiting is what fills the set of known names.
    visit(reader);
    for (const auto& [key, value] : object.items()) {
        if (reader.Visited().count(key) == 0 &&
            std::find(ignoredKeys.begin(), ignoredKeys.end(), key) == ignoredKeys.end()) {
            Problem(pointer + JsonPointerPart(key), "unknown field");
        }
    }
}

std::unique_ptr<GameObject> ContentLoader::BuildTemplate(const json& root) {
    if (!root.is_object()) {
        Problem("", "expected an object template (a JSON object)");
        return nullptr;
    }
    // The root may itself carry "prefab"; the result is then a placeholder that BuildInstances
    // fills.
    return BuildObject(root, "");
}

// Applies just the keys that are present. BuildObject uses it on a new object, BuildInstance on a
// finished copy, where an absent key leaves what the object has. Most values start from the
// current one, so writing back after a malformed entry changes nothing.
void ContentLoader::ReadPlacement(const json& node, const std::string& pointer, GameObject& object) {
    // Through the field reader, so that problems read alike.
    JsonFieldReader reader(*this, node, pointer);
    Transform& t = object.GetTransform();
    if (node.contains("active")) {
        bool active = object.ActiveSelf();
        reader.Field("active", active);
        object.SetActiveSelfRaw(active);
    }
    if (node.contains("layer")) {
        int layer = object.Layer();
        reader.Field("layer", layer);
        // A malformed "layer" was reported by the reader and leaves the old number here; this test
        // is for well-formed numbers out of range, such as 32.
        if (layer < 0 || layer > 31) {
            Problem(pointer + "/layer", "layer must be between 0 and 31");
        } else {
            object.SetLayer(layer);
        }
    }
    if (node.contains("position")) {
        glm::vec3 position = t.LocalPosition();
        reader.Field("position", position);
        t.SetLocalPosition(position);
    }
    if (node.contains("rotation")) {
        // The reader writes only a well-formed value; a broken one keeps the rotation.
        glm::vec3 rotation(std::numeric_limits<float>::quiet_NaN());
        reader.Field("rotation", rotation);
        // Testing x is enough: the reader assigns all three numbers or none.
        if (!std::isnan(rotation.x)) {
            t.SetLocalEulerAngles(rotation);
        }
    }
    if (node.contains("scale")) {
        glm::vec3 scale = t.LocalScale();
        reader.Field("scale", scale);
        t.SetLocalScale(scale);
    }
}

namespace {

// For object nodes, whose keys are read one by one and not through ReadFields, which has a check
// of its own. The keys are reported and otherwise ignored.
void ReportUnknownKeys(ContentLoader& loader, const json& node, const std::string& pointer,
                       const std::vector<std::string>& known) {
    for (const auto& [key, value] : node.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            loader.Problem(pointer + JsonPointerPart(key), "unknown field");
        }
    }
}

}  // namespace

std::unique_ptr<GameObject> ContentLoader::BuildObject(const json& node, const std::string& pointer) {
    // The key's presence alone decides; whether its value is a text is checked in BuildInstance.
    if (node.contains("prefab")) {
        return BuildInstancePlaceholder(node, pointer);
    }
    std::string name = "GameObject";
    // A missing or malformed name is reported, but the object is still built, as "GameObject", so
    // that problems further down come to light in the same run.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
        name = it->get<std::string>();
    } else {
        Problem(pointer + "/name", it == node.end() ? "missing object name" : "expected a text");
    }
    auto object = std::make_unique<GameObject>(m_scene, name, true);
    ReadPlacement(node, pointer, *object);
    ReportUnknownKeys(*this, node, pointer,
                      {"name", "active", "layer", "position", "rotation", "scale", "components", "children"});
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Problem(pointer + "/components", "expected a list of components");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                // Counts places in the JSON list, not attached components, so the pointer stays
                // right after skipped entries.
                const std::string cp = pointer + "/components/" + std::to_string(i);
                // The order matters: reading a missing key of a const JSON object with [] is
                // undefined, so contains() has to come first.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Problem(cp + "/type", "a component needs a \"type\" text");
                    continue;
                }
                const std::string typeName = c["type"].get<std::string>();
                const ComponentType* type = TypeRegistry::Instance().FindComponent(typeName);
                if (!type) {
                    Problem(cp + "/type", "unknown component type \"" + typeName + "\"");
                    continue;
                }
                std::unique_ptr<Component> component = type->factory();
                // The factory doubles as the mark of the exact registered type; ApplyOverrides
                // finds components by comparing it.
                ComponentAccess::SetFactory(*component, type->factory);
                if (auto e = c.find("enabled"); e != c.end()) {
                    if (e->is_boolean()) {
                        // The flag is set directly, as the component has no object or scene to
                        // tell yet.
                        ComponentAccess::SetEnabledRaw(*component, e->get<bool>());
                    } else {
                        Problem(cp + "/enabled", "expected true or false");
                    }
                }
                Component* raw = component.get();
                // Fields are read before the component is attached. "type" and "enabled" are
                // handled above and would otherwise count as unknown.
                ReadFields(c, cp, [raw](FieldVisitor& v) { raw->VisitFields(v); }, {"type", "enabled"});
                object->AttachComponent(std::move(component));
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Problem(pointer + "/children", "expected a list of objects");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const std::string cp = pointer + "/children/" + std::to_string(i);
                if (!(*it)[i].is_object()) {
                    Problem(cp, "expected an object");
                    continue;
                }
                // Recurses with the longer pointer, such as "/children/1/children/0". A child that
                // is an instance comes back as a placeholder and takes its place among its
                // siblings at once.
                object->AttachChild(BuildObject((*it)[i], cp));
            }
        }
    }
    return object;
}

// Makes an empty object for a node with "prefab" and queues the node for BuildInstances. A missing
// name is no problem here, unlike in BuildObject, because the template's name can fill in.
std::unique_ptr<GameObject> ContentLoader::BuildInstancePlaceholder(const json& node, const std::string& pointer) {
    std::string name;
    if (auto it = node.find("name"); it != node.end() && !it->is_string()) {
        Problem(pointer + "/name", "expected a text");
    } else if (it != node.end()) {
        name = it->get<std::string>();
    }
    // "components" and "children" are unknown here: an instance changes its template's components
    // through "overrides".
    ReportUnknownKeys(*this, node, pointer,
                      {"name", "prefab", "active", "layer", "position", "rotation", "scale", "overrides"});
    // Named now so that the tree keeps its order and paths; filled in by BuildInstance.
    auto object = std::make_unique<GameObject>(m_scene, name, true);
    // Held by handle, so BuildInstance can tell when the object is gone by then.
    m_instances.push_back({Handle<GameObject>(object.get()), node, pointer});
    return object;
}

void ContentLoader::BuildInstances() {
    // Building an instance loads other files, which use loaders of their own.
    std::vector<PendingInstance> pending;
    pending.swap(m_instances);
    for (const PendingInstance& instance : pending) {
        BuildInstance(instance);
    }
}

// Fills one placeholder in layers, each going over the one before: the template's copy, the name
// if none is set, the entry's placement, and last its overrides. When the template cannot be used,
// the problem is noted and the placeholder stays in the tree without a copy.
void ContentLoader::BuildInstance(const PendingInstance& pending) {
    GameObject* object = pending.object.Get();
    if (!object) {
        return;
    }
    const json& entry = pending.entry;
    const std::string& p = pending.pointer;
    const json& prefab = entry["prefab"];
    if (!prefab.is_string()) {
        Problem(p + "/prefab", "expected the path of an object template, found " + TypeOf(prefab));
        return;
    }
    const std::string path = prefab.get<std::string>();
    bool cycle = false;
    GameObject* source = m_resources.LoadFinishedTemplate(path, cycle);
    // Tested before `source`, so that a cycle gets its own message and not the one for a missing
    // template.
    if (cycle) {
        Problem(p + "/prefab", "instance cycle: template \"" + path +
                                   "\" contains an instance of this template, directly or through others");
        return;
    }
    if (!source) {
        Problem(p + "/prefab", "no object template \"" + path + "\"");
        return;
    }
    m_scene.CopyIntoPrototype(*source, *object);
    // Still unnamed after the copy, the instance takes the name of the template's root.
    if (object->Name().empty()) {
        object->SetName(source->Name());
    }
    // Comes after the copy, so that the entry's position, rotation, scale, layer and active flag
    // win over the template's.
    ReadPlacement(entry, p, *object);
    if (auto it = entry.find("overrides"); it != entry.end()) {
        ApplyOverrides(*it, p + "/overrides", *object, path);
    }
}

// Changes fields of components the copied template already has; it adds no components or objects.
// A key that fails to match is reported and skipped, and the remaining keys still apply.
void ContentLoader::ApplyOverrides(const json& overrides, const std::string& pointer, GameObject& root,
                                   const std::string& templatePath) {
    if (!overrides.is_object()) {
        Problem(pointer, "expected an object of component types and their fields, found " + TypeOf(overrides));
        return;
    }
    for (const auto& [key, fields] : overrides.items()) {
        // Slashes in the key are escaped, so "Panel/Label/Text" ends the pointer as
        // "Panel~1Label~1Text".
        const std::string cp = pointer + JsonPointerPart(key);
        // "Type" names a component of the instance's root; "Child/Path/Type"
        // one of the object at that path below it (a button's label).
        const std::size_t slash = key.rfind('/');
        // The last slash divides the key: "Panel/Label/Text" gives the type "Text" and the path
        // "Panel/Label"; "Text" alone gives an empty path and so the root.
        const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
        const std::string childPath = slash == std::string::npos ? std::string() : key.substr(0, slash);
        const ComponentType* type = TypeRegistry::Instance().FindComponent(typeName);
        if (!type) {
            Problem(cp, "unknown component type \"" + typeName + "\"");
            continue;
        }
        GameObject* target = childPath.empty() ? &root : root.FindChild(childPath);
        if (!target) {
            Problem(cp, "template \"" + templatePath + "\" has no object \"" + childPath + "\"");
            continue;
        }
        // The exact registered type, as in the template's own "type" entries.
        Component* component = nullptr;
        // Stops at the first match, so of two components of one type on the same object the second
        // cannot be overridden.
        for (const auto& c : target->Components()) {
            if (ComponentAccess::Factory(*c) == type->factory) {
                component = c.get();
                break;
            }
        }
        if (!component) {
            Problem(cp, "template \"" + templatePath + "\" has no " + typeName + " on " +
                            (childPath.empty() ? std::string("its root") : "\"" + childPath + "\""));
            continue;
        }
        if (!fields.is_object()) {
            Problem(cp, "expected an object of fields, found " + TypeOf(fields));
            continue;
        }
        if (auto e = fields.find("enabled"); e != fields.end()) {
            if (e->is_boolean()) {
                ComponentAccess::SetEnabledRaw(*component, e->get<bool>());
            } else {
                Problem(cp + "/enabled", "expected true or false");
            }
        }
        // Fields the entry does not name keep their copied values. A "ref" in an override joins
        // this loader's queue, so its path starts at the root of the tree given to
        // ResolveReferences, not at the instance.
        ReadFields(fields, cp, [component](FieldVisitor& v) { component->VisitFields(v); }, {"enabled"});
    }
}

// Builds the asset that a whole file describes. `root` has to be an object with an "assetType"
// key, since the lookup below does not test for it. References to other files are still queued
// when this returns, so ResolveReferences has to follow.
std::shared_ptr<Asset> ContentLoader::BuildAsset(const json& root) {
    const json& typeNode = root["assetType"];
    if (!typeNode.is_string()) {
        Problem("/assetType", "expected the name of an asset type");
        return nullptr;
    }
    const std::string typeName = typeNode.get<std::string>();
    const AssetType* type = TypeRegistry::Instance().FindAsset(typeName);
    if (!type) {
        Problem("/assetType", "unknown asset type \"" + typeName + "\"");
        return nullptr;
    }
    std::shared_ptr<Asset> asset = type->factory();
    Asset* raw = asset.get();
    ReadFields(root, "", [raw](FieldVisitor& v) { raw->VisitFields(v); }, {"assetType"});
    return asset;
}

// Builds an asset written in place of a reference; VisitAssetRef has already made sure that
// "assetType" is there. References inside it join the same queue as those of the surrounding file,
// so a "ref" in it is looked up in the surrounding tree.
std::shared_ptr<Asset> ContentLoader::BuildInlineAsset(const json& object, const std::string& pointer) {
    const json& typeNode = object["assetType"];
    // A value that is not a text ends in the same message as an unknown name, with an excerpt
    // showing what was found.
    const AssetType* type =
        typeNode.is_string() ? TypeRegistry::Instance().FindAsset(typeNode.get<std::string>()) : nullptr;
    if (!type) {
        Problem(pointer + "/assetType", "unknown asset type " + JsonExcerpt(typeNode));
        return nullptr;
    }
    std::shared_ptr<Asset> asset = type->factory();
    Asset* raw = asset.get();
    ReadFields(object, pointer, [raw](FieldVisitor& v) { raw->VisitFields(v); }, {"assetType"});
    return asset;
}

// Carries out the queued references once the tree stands. `treeRoot` is null when there is no
// object tree, and then each "ref" is a problem while templates and assets still resolve. A
// reference that fails is reported and the rest go on.
void ContentLoader::ResolveReferences(GameObject* treeRoot) {
    // Resolving may load other files, which use loaders of their own.
    std::vector<Deferred> deferred;
    deferred.swap(m_deferred);
    for (Deferred& d : deferred) {
        switch (d.kind) {
            case Deferred::Kind::Ref: {
                // The path starts below the root: "Panel/Label" is the Label under the root's
                // child Panel.
                GameObject* target = treeRoot ? treeRoot->FindChild(d.target) : nullptr;
                if (!treeRoot) {
                    Problem(d.pointer, "\"ref\" can only point inside an object template");
                } else if (!target) {
                    Problem(d.pointer, "unresolved reference: no object \"" + d.target + "\" in this template");
                } else if (!d.setObject(target)) {
                    Problem(d.pointer, "object \"" + d.target + "\" has no " + d.typeName);
                }
                break;
            }
            case Deferred::Kind::Prefab: {
                // The field is pointed at the template itself and nothing is copied, so there is
                // no cycle to report as there is for instances.
                GameObject* target = m_resources.LoadTemplate(d.target);
                if (!target) {
                    Problem(d.pointer, "unresolved reference: no object template \"" + d.target + "\"");
                } else if (!d.setObject(target)) {
                    Problem(d.pointer, "template \"" + d.target + "\" has no " + d.typeName + " on its root");
                }
                break;
            }
            case Deferred::Kind::Asset: {
                std::shared_ptr<Asset> target = m_resources.LoadAsset(d.target);
                if (!target) {
                    Problem(d.pointer, "unresolved reference: no data asset \"" + d.target + "\"");
                } else if (!d.setAsset(target)) {
                    Problem(d.pointer, "asset \"" + d.target + "\" is not a " + d.typeName);
                }
                break;
            }
        }
    }
}

}  // namespace engine
