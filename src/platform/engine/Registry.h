#pragma once
// The registry of component and data-asset types by their names in content
// files. Each type registers once at start-up (the engine's own types in
// `RegisterEngineTypes`, the game's in its own start-up):
//
//   TypeRegistry::Instance().RegisterComponent<HeroController>("HeroController");
//   TypeRegistry::Instance().RegisterAsset<ItemData>("ItemData");

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

struct ComponentType {
    std::string name;
    ComponentFactory factory = nullptr;
};

struct AssetType {
    std::string name;
    std::function<std::shared_ptr<Asset>()> factory;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    void RegisterComponent(std::string name) {
        AddComponent(std::type_index(typeid(T)), std::move(name), &MakeComponent<T>);
    }
    template <class T>
    void RegisterAsset(std::string name) {
        AddAsset(std::type_index(typeid(T)), std::move(name), [] { return std::make_shared<T>(); });
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const AssetType* FindAsset(std::string_view name) const;
    // Registered name of a component or asset type; empty if unregistered.
    std::string NameOf(const std::type_info& type) const;
    std::vector<std::string> ComponentNames() const;

private:
    void AddComponent(std::type_index type, std::string name, ComponentFactory factory);
    void AddAsset(std::type_index type, std::string name, std::function<std::shared_ptr<Asset>()> factory);

    mutable std::mutex m_mutex;
    std::map<std::string, ComponentType, std::less<>> m_components;
    std::map<std::string, AssetType, std::less<>> m_assets;
    std::map<std::type_index, std::string> m_names;
};

// Registers every component and asset type the engine itself provides.
void RegisterEngineTypes();

}  // namespace engine
