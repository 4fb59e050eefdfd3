#pragma once
// Builds prototype objects and data assets from their JSON files (the format
// is described in docs/design.md, "Content format").

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"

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

    // Builds the tree; references are resolved by ResolveReferences, after
    // the caller has cached the result (so templates may refer to each other).
    std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& root);
    std::shared_ptr<Asset> BuildAsset(const nlohmann::json& root);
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
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& node, const std::string& pointer);

    Resources& m_resources;
    Scene& m_scene;
    std::string m_file;
    std::vector<Deferred> m_deferred;
};

std::string JsonPointerPart(std::string_view key);

}  // namespace engine
