/*
 * Keeps one process-wide, mutex-guarded table that finds a factory by its content name and a
 * content name by its C++ type.
 */
#include "platform/engine/Registry.h"

#include <spdlog/spdlog.h>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::AddComponent(std::type_index type, std::string name, ComponentFactory factory) {
    std::lock_guard lock(m_mutex);
    // A type registered under a second name is still found by both names, but NameOf then gives
    // the later one.
    m_names[type] = name;
    m_components[name] = ComponentType{name, factory};
}

void TypeRegistry::AddAsset(std::type_index type, std::string name, std::function<std::shared_ptr<Asset>()> factory) {
    std::lock_guard lock(m_mutex);
    m_names[type] = name;
    m_assets[name] = AssetType{name, std::move(factory)};
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_components.find(name);
    // Map nodes stay in place when others are inserted, so the pointer remains usable after the
    // lock is released and while further types register.
    return it == m_components.end() ? nullptr : &it->second;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_assets.find(name);
    return it == m_assets.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    std::lock_guard lock(m_mutex);
    auto it = m_names.find(std::type_index(type));
    return it == m_names.end() ? std::string() : it->second;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [name, type] : m_components) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
