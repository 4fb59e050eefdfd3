/*
 * Turns a resource path into a canonical key, reads that key's JSON file once, and keeps the
 * result, even a failed one, in the cache. An asset has its references resolved while it is read.
 * A template takes two steps: its tree is built first, then its instances and references are
 * finished from a queue, so templates may refer to each other. The finish depth keeps nested loads
 * from draining that queue, which is left to the outermost load.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonLimits.h"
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

// The steps depend on their order: slashes are unified before the prefix test, so
// "Prefabs\Items\Sword.json" becomes "Items/Sword". An empty result is valid and means the root
// folder: ListFolder accepts it, the loads refuse it.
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
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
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
    // Failed entries are found here too, so a missing or broken file is reported once and not read
    // again.
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        return it->second;
    }
    // Map nodes stay put, so `entry` stays valid while other files load.
    Entry& entry = m_cache[key];
    ReadEntry(entry, key);
    return entry;
}

void Resources::ReadEntry(Entry& entry, const std::string& key) {
    const std::string file = FileFor(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        entry.failed = true;
        AddProblem(file + ": /: file not found");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // also a number too large for a double
        entry.failed = true;
        AddProblem(file + ": /: not valid JSON (" + e.what() + ")");
        return;
    }
    // The loaders walk the tree recursively: bound its depth first.
    if (auto tooDeep = FindTooDeep(root, MaxContentNesting)) {
        entry.failed = true;
        AddProblem(file + ": " + *tooDeep + ": nested deeper than " + std::to_string(MaxContentNesting) + " levels");
        return;
    }
    auto loader = std::make_unique<ContentLoader>(*this, m_scene, file);
    if (root.is_object() && root.contains("assetType")) {
        entry.asset = loader->BuildAsset(root);
        if (!entry.asset) {
            entry.failed = true;
            return;
        }
        entry.asset->SetResourcePath(key);
        // The asset is already in its entry, so a reference back to it resolves. The raised depth
        // makes templates loaded by these references wait in the queue until the caller's
        // FinishQueued.
        ++m_finishDepth;
        loader->ResolveReferences(nullptr);
        --m_finishDepth;
        return;
    }
    entry.prototype = loader->BuildTemplate(root);
    if (!entry.prototype) {
        entry.failed = true;
        return;
    }
    entry.unfinished = std::move(loader);
    m_toFinish.push_back(key);
}

// Does nothing for assets, failed files and finished templates, which have no loader left, nor for
// a template being finished further up the stack. The loader is released last because both steps
// run on it.
void Resources::Finish(Entry& entry) {
    if (!entry.unfinished || entry.finishing) {
        return;
    }
    entry.finishing = true;
    ++m_finishDepth;
    // Instances first: references in the template may point into them.
    entry.unfinished->BuildInstances();
    entry.unfinished->ResolveReferences(entry.prototype.get());
    --m_finishDepth;
    entry.finishing = false;
    entry.unfinished.reset();
}

void Resources::FinishQueued() {
    // Loads made while finishing (depth > 0) only queue; this loop picks them up.
    if (m_finishDepth > 0) {
        return;
    }
    while (!m_toFinish.empty()) {
        // The key leaves the queue before the work starts, since finishing may push more keys. A
        // template already finished through LoadFinishedTemplate may still be queued; Finish then
        // returns at once.
        const std::string key = std::move(m_toFinish.back());
        m_toFinish.pop_back();
        if (auto it = m_cache.find(key); it != m_cache.end()) {
            Finish(it->second);
        }
    }
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    auto key = Canonical(resourcePath);
    if (!key || key->empty()) {
        AddProblem(std::string(resourcePath) + ": /: resource path leaves the content folder");
        return nullptr;
    }
    Entry& entry = LoadEntry(*key);
    FinishQueued();
    return entry.prototype.get();
}

// Finishes the template right away at any depth, because its content is about to be copied. If A
// holds an instance of B and B one of A, finishing A asks for B, which asks for A again; A's
// finishing flag is set, so that request reports a cycle instead of recursing forever.
GameObject* Resources::LoadFinishedTemplate(std::string_view resourcePath, bool& cycle) {
    cycle = false;
    auto key = Canonical(resourcePath);
    if (!key || key->empty()) {
        AddProblem(std::string(resourcePath) + ": /: resource path leaves the content folder");
        return nullptr;
    }
    Entry& entry = LoadEntry(*key);
    if (entry.finishing) {
        cycle = true;
        return nullptr;
    }
    Finish(entry);
    return entry.prototype.get();
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view resourcePath) {
    auto key = Canonical(resourcePath);
    if (!key || key->empty()) {
        AddProblem(std::string(resourcePath) + ": /: resource path leaves the content folder");
        return nullptr;
    }
    Entry& entry = LoadEntry(*key);
    FinishQueued();
    return entry.asset;
}

}  // namespace engine
