#pragma once
// Content loading. Resource paths such as "Prefabs/Items/Plasma_Rifle" map to
// <content root>/Items/Plasma_Rifle.json. Every file is loaded once and
// cached: object templates are kept as inactive prototype objects (never in
// the scene's update lists) that Instantiate copies; data assets are shared.
//
// Problems are collected, not thrown: each is one line
// "file: /json/pointer: what is wrong", logged at error level and kept in
// Problems(). A broken field keeps its default; a file that does not parse
// loads as nothing.

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class ContentLoader;
class Scene;

class Resources {
public:
    Resources(Scene& scene, std::filesystem::path contentRoot);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // "Prefabs/Items/Sword.json" -> "Items/Sword"; empty if the path leaves the content root.
    static std::optional<std::string> Canonical(std::string_view resourcePath);

    // The prototype root of a template, or null (missing file, not a template, broken JSON).
    GameObject* LoadTemplate(std::string_view resourcePath);
    std::shared_ptr<Asset> LoadAsset(std::string_view resourcePath);
    // Canonical keys of the .json files directly in a folder, sorted by file name (bytes).
    std::vector<std::string> ListFolder(std::string_view folder) const;

    const std::filesystem::path& ContentRoot() const { return m_contentRoot; }
    const std::vector<std::string>& Problems() const { return m_problems; }
    void ClearProblems() { m_problems.clear(); }
    void AddProblem(std::string problem);
    // Display path of a resource key for messages.
    std::string FileFor(const std::string& key) const;

    // ---- static facade over the running engine ----
    // Load<GameObject> / Load<SomeComponent> return a Handle (the template's
    // root, or the component of that type on it); Load<SomeAsset> returns a
    // shared_ptr. Empty when missing or of another kind.
    template <class T>
    static auto Load(std::string_view path);
    // Every template or asset of the kind directly under `folder`, sorted by file name.
    template <class T>
    static auto LoadAll(std::string_view folder);

    static Resources& Running();

private:
    struct Entry {
        std::unique_ptr<GameObject> prototype;
        std::shared_ptr<Asset> asset;
        // A template built but with its instances and references still to do.
        std::unique_ptr<ContentLoader> unfinished;
        bool finishing = false;
        bool failed = false;
    };
    // Reads and builds a file once; a template is queued for finishing.
    Entry& LoadEntry(const std::string& key);
    void ReadEntry(Entry& entry, const std::string& key);
    void Finish(Entry& entry);
    // Finishes every queued template; only the outermost load does it, so a
    // reference to another template needs no more than its root to exist.
    void FinishQueued();
    // For template instances nested in other templates: the finished
    // prototype root, or null; `cycle` is set when the template is itself
    // being finished further up (it contains an instance of the asker).
    GameObject* LoadFinishedTemplate(std::string_view resourcePath, bool& cycle);

    Scene& m_scene;
    std::filesystem::path m_contentRoot;
    std::map<std::string, Entry> m_cache;
    std::vector<std::string> m_toFinish;
    int m_finishDepth = 0;
    std::vector<std::string> m_problems;
    friend class ContentLoader;
};

template <class T>
auto Resources::Load(std::string_view path) {
    Resources& r = Running();
    if constexpr (std::is_base_of_v<Asset, T>) {
        return std::dynamic_pointer_cast<T>(r.LoadAsset(path));
    } else if constexpr (std::is_same_v<T, GameObject>) {
        return Handle<GameObject>(r.LoadTemplate(path));
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Load needs a component, GameObject or asset type");
        GameObject* root = r.LoadTemplate(path);
        return Handle<T>(root ? root->GetComponent<T>() : nullptr);
    }
}

template <class T>
auto Resources::LoadAll(std::string_view folder) {
    Resources& r = Running();
    std::string base(folder);
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    using Result = decltype(Load<T>(std::string_view()));
    std::vector<Result> result;
    for (const std::string& key : r.ListFolder(base)) {
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (auto asset = std::dynamic_pointer_cast<T>(r.LoadAsset(key))) {
                result.push_back(asset);
            }
        } else {
            GameObject* root = r.LoadTemplate(key);
            if (!root) {
                continue;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                result.emplace_back(root);
            } else if (T* c = root->GetComponent<T>()) {
                result.emplace_back(c);
            }
        }
    }
    return result;
}

}  // namespace engine
