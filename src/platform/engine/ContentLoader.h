#pragma once
// Builds prototype objects and data assets from their JSON files (the format
// is described in docs/design.md, "Content format").

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Resources;
class Scene;

class ContentLoader {
public:
    ContentLoader(Resources& resources, Scene& scene, std::string file);

    // Builds the tree; instances of other templates (children with a
    // "prefab" key) are filled in by BuildInstances and references resolved
    // by ResolveReferences, both after the caller has cached the result (so
    // templates may refer to each other).
    std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& root);
    std::shared_ptr<Asset> BuildAsset(const nlohmann::json& root);
    void BuildInstances();
    void ResolveReferences(GameObject* treeRoot);

    // Reads a component's or asset's fields from a JSON object (used for inline assets too).
    void ReadFields(const nlohmann::json& object, const std::string& pointer,
                    const std::function<void(FieldVisitor&)>& visit, const std::vector<std::string>& ignoredKeys);

    void Problem(const std::string& pointer, const std::string& message);

    struct Deferred {
        std::string pointer;
        enum class Kind { Ref, Prefab, Asset } kind;
        std::string target;
        std::function<bool(Object*)> setObject;
        std::function<bool(const std::shared_ptr<Asset>&)> setAsset;
        std::string typeName;
    };
    void Defer(Deferred d) { m_deferred.push_back(std::move(d)); }
    std::shared_ptr<Asset> BuildInlineAsset(const nlohmann::json& object, const std::string& pointer);

private:
    // A child entry that instances another template: an empty object in the
    // tree until BuildInstances copies the template into it.
    struct PendingInstance {
        Handle<GameObject> object;
        nlohmann::json entry;
        std::string pointer;
    };

    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& node, const std::string& pointer);
    std::unique_ptr<GameObject> BuildInstancePlaceholder(const nlohmann::json& node, const std::string& pointer);
    void BuildInstance(const PendingInstance& pending);
    void ApplyOverrides(const nlohmann::json& overrides, const std::string& pointer, GameObject& root,
                        const std::string& templatePath);
    // Applies the "active", "layer", "position", "rotation" and "scale" keys present in `node`.
    void ReadPlacement(const nlohmann::json& node, const std::string& pointer, GameObject& object);

    Resources& m_resources;
    Scene& m_scene;
    std::string m_file;
    std::vector<Deferred> m_deferred;
    std::vector<PendingInstance> m_instances;
};

std::string JsonPointerPart(std::string_view key);

}  // namespace engine
