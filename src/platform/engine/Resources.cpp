#include "platform/engine/Resources.h"

#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(Scene& scene, std::filesystem::path contentRoot)
    : m_scene(scene), m_contentRoot(std::move(contentRoot)) {}

Resources::~Resources() = default;

Resources& Resources::Running() {
    return Engine::Current()->GetResources();
}

std::optional<std::string> Resources::Canonical(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.rfind("Prefabs/", 0) == 0) {
        p = p.substr(8);
    } else if (p == "Prefabs") {
        p.clear();
    }
    if (p.size() >= 5 && p.compare(p.size() - 5, 5, ".json") == 0) {
        p.resize(p.size() - 5);
    }
    while (!p.empty() && p.back() == '/') {
        p.pop_back();
    }
    while (!p.empty() && p.front() == '/') {
        p.erase(0, 1);
    }
    // Content paths stay inside the content root.
    std::string segment;
    std::stringstream parts(p);
    while (std::getline(parts, segment, '/')) {
        if (segment == ".." || segment == ".") {
            return std::nullopt;
        }
    }
    return p;
}

std::string Resources::FileFor(const std::string& key) const {
    return (m_contentRoot / (key + ".json")).string();
}

void Resources::AddProblem(std::string problem) {
    spdlog::error("{}", problem);
    m_problems.push_back(std::move(problem));
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) const {
    std::vector<std::string> keys;
    auto base = Canonical(folder);
    if (!base) {
        return keys;
    }
    const std::filesystem::path dir = base->empty() ? m_contentRoot : m_contentRoot / *base;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        keys.push_back(base->empty() ? name : *base + "/" + name);
    }
    return keys;
}

Resources::Entry& Resources::LoadEntry(const std::string& key) {
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        return it->second;
    }
    Entry& entry = m_cache[key];
    const std::string file = FileFor(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        entry.failed = true;
        AddProblem(file + ": /: file not found");
        return entry;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        entry.failed = true;
        AddProblem(file + ": /: not valid JSON (" + e.what() + ")");
        return entry;
    }
    ContentLoader loader(*this, m_scene, file);
    if (root.is_object() && root.contains("assetType")) {
        entry.asset = loader.BuildAsset(root);
        if (!entry.asset) {
            entry.failed = true;
            return entry;
        }
        entry.asset->SetResourcePath(key);
        loader.ResolveReferences(nullptr);
    } else {
        entry.prototype = loader.BuildTemplate(root);
        if (!entry.prototype) {
            entry.failed = true;
            return entry;
        }
        loader.ResolveReferences(entry.prototype.get());
    }
    // Resolving may have added entries; map nodes stay put, so `entry` is still valid.
    return entry;
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    auto key = Canonical(resourcePath);
    if (!key || key->empty()) {
        AddProblem(std::string(resourcePath) + ": /: resource path leaves the content folder");
        return nullptr;
    }
    Entry& entry = LoadEntry(*key);
    return entry.prototype.get();
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view resourcePath) {
    auto key = Canonical(resourcePath);
    if (!key || key->empty()) {
        AddProblem(std::string(resourcePath) + ": /: resource path leaves the content folder");
        return nullptr;
    }
    return LoadEntry(*key).asset;
}

}  // namespace engine
