// Every UI template laid out at the window sizes the game meets, its names
// filled with the longest ones the content has, measured with the game's own
// font: texts fit their rects, children stay inside the panel that frames
// them, texts never share a rectangle and screens stay inside the window.
// Each problem is one line "file: /path/to/object: what".

#include "flow/GameController.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/TextRenderer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path Source = STARSQUAD_SOURCE_DIR;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// A template with its nested templates expanded and their overrides applied,
// as instantiating it would build it.
json Expand(const json& node);

json* FindChild(json& node, const std::string& path) {
    json* at = &node;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        json* next = nullptr;
        for (auto& child : (*at)["children"]) {
            if (child.value("name", "") == part) {
                next = &child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

void ApplyOverrides(json& expanded, const json& overrides) {
    for (const auto& [key, fields] : overrides.items()) {
        const auto slash = key.rfind('/');
        json* target = slash == std::string::npos ? &expanded : FindChild(expanded, key.substr(0, slash));
        const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
        if (target == nullptr) {
            continue;
        }
        for (auto& component : (*target)["components"]) {
            if (component.value("type", "") == type) {
                component.update(fields);
            }
        }
    }
}

json Expand(const json& node) {
    json expanded = node;
    if (node.contains("prefab")) {
        expanded = Expand(ReadJson(Source / (node["prefab"].get<std::string>() + ".json")));
        expanded["name"] = node.value("name", expanded.value("name", ""));
        expanded["templateRoot"] = true;  // its references start here
        if (node.contains("active")) {
            expanded["active"] = node["active"];
        }
        ApplyOverrides(expanded, node.value("overrides", json::object()));
        for (const auto& extra : node.value("children", json::array())) {
            expanded["children"].push_back(extra);
        }
        return expanded;
    }
    expanded["children"] = json::array();
    for (const auto& child : node.value("children", json::array())) {
        expanded["children"].push_back(Expand(child));
    }
    return expanded;
}

const json* ComponentOf(const json& node, const std::string& type) {
    if (!node.contains("components")) {
        return nullptr;
    }
    for (const auto& component : node["components"]) {
        if (component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

glm::vec2 Vec(const json& component, const char* field, glm::vec2 fallback) {
    if (!component.contains(field)) {
        return fallback;
    }
    return {component[field][0].get<float>(), component[field][1].get<float>()};
}

// The node's rect inside `parent`, as the layout pass computes it.
engine::LocalRect RectIn(const json& node, const engine::LocalRect& parent) {
    engine::RectTransform rt;
    if (const json* c = ComponentOf(node, "RectTransform")) {
        rt.anchorMin = Vec(*c, "anchorMin", rt.anchorMin);
        rt.anchorMax = Vec(*c, "anchorMax", rt.anchorMax);
        rt.pivot = Vec(*c, "pivot", rt.pivot);
        rt.anchoredPosition = Vec(*c, "anchoredPosition", rt.anchoredPosition);
        rt.sizeDelta = Vec(*c, "sizeDelta", rt.sizeDelta);
    }
    return rt.ComputeRect(parent);
}

// The longest texts the game puts into a label, by the component and field
// that fill it; the widest of them at the label's size is laid out.
struct LongestTexts {
    std::map<std::string, std::vector<std::string>> byField;
    // Labels the screen code finds by name: "file|/path/to/object".
    std::map<std::string, std::vector<std::string>> byPath;

    LongestTexts() {
        std::vector<std::string> heroes;
        std::vector<std::string> items;
        for (const auto& file : fs::directory_iterator(Source / "Prefabs/Heroes")) {
            const json prefab = ReadJson(file.path());
            if (const json* hero = ComponentOf(prefab, "HeroController")) {
                heroes.push_back(hero->value("m_title", ""));
            }
        }
        for (const auto& file : fs::directory_iterator(Source / "Prefabs/Items")) {
            items.push_back(ReadJson(file.path()).value("m_name", ""));
        }
        std::vector<std::string> titles;
        std::vector<std::string> descriptions;
        const json achievements = ReadJson(Source / "seed/achievements.json");
        for (const auto& achievement : achievements["achievements"]) {
            titles.push_back(achievement.value("title", ""));
            descriptions.push_back(achievement.value("description", ""));
        }
        // The name field takes 20 characters.
        const std::vector<std::string> names = {"WWWWWWWWWWWWWWWWWWWW", "Commander Nightshade"};
        std::vector<std::string> products = items;
        products.insert(products.end(), heroes.begin(), heroes.end());

        for (const char* field : {"HeroInfoCell.m_heroTitle", "HeroPurchaseCell.m_heroTitle",
                                  "HeroEquipScreen.m_heroTitle", "DescriptionPopup.m_title"}) {
            byField[field] = heroes;
        }
        byField["ItemDescriptionPopup.m_title"] = items;
        byField["CraftSlot.m_itemTitle"] = products;
        byField["PlayerSlot.m_playerNameLabel"] = names;
        byField["AchievementSlot.m_title"] = titles;
        byField["AchievementSlot.m_desc"] = descriptions;
        // The dialog's longest texts: travel to a location late in its
        // campaign, the credits.
        std::vector<std::string> dialogs = {TravelFlow::EarthTravelText, MenuFlow::CreditsText};
        for (int location = 1; location < GalaxyLocationCount; ++location) {
            dialogs.push_back(TravelFlow::TravelText(static_cast<GalaxyLocation>(location), 99));
        }
        byField["DialogPopup.m_msgLabel"] = dialogs;
        for (const std::string& name : names) {
            byPath["Prefabs/UI/Widgets/LeaderboardRow.json|/LeaderboardRow/Name"].push_back(name + "  (you)");
        }
    }
};

// Where a node lies: its rect in its parent's units and how those units map
// onto the canvas once the node's own scale about its pivot is applied (its
// children are laid out in the same units).
struct Placement {
    engine::LocalRect rect;
    glm::vec2 offset{0.0f};  // canvas point of the parent's origin
    glm::vec2 scale{1.0f};   // canvas units per parent unit

    engine::LocalRect OnCanvas() const { return {offset + rect.min * scale, rect.size * scale}; }

    // The placement of a child at `childRect` (in this node's units) with
    // its pivot and local scale.
    Placement Child(const engine::LocalRect& childRect, glm::vec2 pivot, glm::vec2 own) const {
        const glm::vec2 pivotPoint = childRect.min + childRect.size * pivot;
        return {childRect, offset + scale * pivotPoint * (glm::vec2(1.0f) - own), scale * own};
    }
};

glm::vec2 ScaleOf(const json& node) {
    if (!node.contains("scale")) {
        return glm::vec2(1.0f);
    }
    return {node["scale"][0].get<float>(), node["scale"][1].get<float>()};
}

glm::vec2 PivotOf(const json& node) {
    const json* c = ComponentOf(node, "RectTransform");
    return c != nullptr ? Vec(*c, "pivot", {0.5f, 0.5f}) : glm::vec2(0.5f);
}

struct Problem {
    std::string file;
    std::string path;
    std::string what;
};

struct Laid {
    std::string path;
    engine::LocalRect rect;
    bool isText = false;
    bool shows = false;  // draws a picture or a text
    bool active = true;
};

class FitChecker {
public:
    static constexpr float ButtonCaptionMargin = 8.0f;

    FitChecker(engine::sdl::TextRenderer& text, const LongestTexts& longest, glm::vec2 screen)
        : m_text(text), m_longest(longest), m_screen(screen) {
        engine::Canvas canvas;
        canvas.referenceResolution = {1280.0f, 720.0f};
        canvas.matchWidthOrHeight = 0.5f;
        canvas.scaleWithScreenSize = true;
        m_scale = canvas.ScaleFactor(screen);
    }

    void Check(const std::string& file, bool isScreen, std::vector<Problem>& problems) {
        m_file = file;
        m_problems = &problems;
        const json root = Expand(ReadJson(Source / file));
        m_fills.clear();
        m_scrollContents.clear();
        m_paths.clear();
        m_inks.clear();
        CollectFills(root, root);
        const engine::LocalRect canvas{{0.0f, 0.0f}, m_screen / m_scale};
        const engine::LocalRect rect = RectIn(root, canvas);
        if (isScreen) {
            OutsideOf(rect, canvas, "/" + root.value("name", ""), "the window");
        }
        m_rootPath = "/" + root.value("name", "");
        Walk(root, m_rootPath, Placement{}.Child(rect, PivotOf(root), ScaleOf(root)), false, false);
    }

private:
    // Which labels the screen code fills, found from the references its
    // components hold.
    void CollectFills(const json& templateRoot, const json& node) {
        const json& root = node.value("templateRoot", false) ? node : templateRoot;
        for (const auto& component : node.value("components", json::array())) {
            for (const auto& [field, value] : component.items()) {
                if (!value.is_object() || !value.contains("ref")) {
                    continue;
                }
                const std::string key = component.value("type", "") + "." + field;
                if (key == "ScrollRect.content") {
                    m_scrollContents[&root].insert(value["ref"].get<std::string>());
                }
                if (m_longest.byField.contains(key)) {
                    m_fills[&root][value["ref"].get<std::string>()] = &m_longest.byField.at(key);
                }
            }
        }
        for (const auto& child : node["children"]) {
            CollectFills(root, child);
        }
    }

    std::string PathOf(const json* node) const {
        const auto found = m_paths.find(node);
        return found != m_paths.end() ? found->second : "?";
    }

    // A scroll view's content moves under its viewport's clip.
    bool IsScrollContent(const std::string& path) const {
        for (const auto& [holder, refs] : m_scrollContents) {
            for (const auto& ref : refs) {
                if (PathOf(holder) + "/" + ref == path) {
                    return true;
                }
            }
        }
        return false;
    }

    const std::vector<std::string>* FillFor(const std::string& path) const {
        if (const auto named = m_longest.byPath.find(m_file + "|" + path); named != m_longest.byPath.end()) {
            return &named->second;
        }
        // References are paths from the root of the template that holds them.
        for (const auto& [holder, refs] : m_fills) {
            for (const auto& [ref, texts] : refs) {
                if (PathOf(holder) + "/" + ref == path) {
                    return texts;
                }
            }
        }
        return nullptr;
    }

    void Walk(const json& node, const std::string& path, const Placement& at, bool inScroll, bool onButton) {
        const engine::LocalRect& rect = at.rect;
        const engine::LocalRect onCanvas = at.OnCanvas();
        m_paths[&node] = path;
        // A panel is a plain face or a button tile: what lies on it must stay
        // on it. Pictures (planets, skill icons) may carry captions and
        // badges beside them.
        const json* image = ComponentOf(node, "Image");
        const std::string sprite = image != nullptr ? image->value("/sprite/asset"_json_pointer, "") : "";
        const bool panel = image != nullptr && (sprite.empty() || sprite.starts_with("Prefabs/UI/Sprites/Button"));
        const bool scrolls = ComponentOf(node, "ScrollRect") != nullptr;
        // An input field shows its text or its placeholder, never both.
        const bool alternates = ComponentOf(node, "InputField") != nullptr;
        if (const json* text = ComponentOf(node, "Text")) {
            // A button's caption keeps clear of the tile's rounded ends.
            CheckText(*text, path, onCanvas, at.scale.y, onButton ? ButtonCaptionMargin : 0.0f);
        }
        std::vector<Laid> laid;
        for (const auto& child : node["children"]) {
            if (!child.contains("components") || ComponentOf(child, "RectTransform") == nullptr) {
                continue;
            }
            const std::string childPath = path + "/" + child.value("name", "");
            const Placement childAt = at.Child(RectIn(child, rect), PivotOf(child), ScaleOf(child));
            const engine::LocalRect childRect = childAt.OnCanvas();
            const bool moves = inScroll || scrolls || IsScrollContent(childPath);
            // What is centred on a panel must lie inside it; captions beside
            // it and badges on its corner have their centre outside.
            if (panel && !moves && Contains(onCanvas, childRect.min + childRect.size * 0.5f)) {
                OutsideOf(childRect, onCanvas, childPath, path);
            }
            const bool isText = ComponentOf(child, "Text") != nullptr;
            const bool shows = isText || ComponentOf(child, "Image") != nullptr;
            laid.push_back({childPath, childRect, isText, shows, child.value("active", true)});
            Walk(child, childPath, childAt, moves, ComponentOf(node, "Button") != nullptr);
        }
        // A text shares its rect with no other text or picture beside it; a
        // face behind it (holding it whole) is no neighbour.
        for (std::size_t a = 0; a < laid.size(); ++a) {
            for (std::size_t b = 0; b < laid.size(); ++b) {
                const Laid& text = laid[a];
                const Laid& other = laid[b];
                if (a == b || alternates || !text.isText || !other.shows || !text.active || !other.active ||
                    (other.isText && b < a) || Holds(other.rect, text.rect)) {
                    continue;
                }
                // Against a picture only the letters count: a centred title's
                // rect may run under the header's buttons.
                const auto ink = m_inks.find(text.path);
                const engine::LocalRect letters =
                    other.isText ? text.rect : (ink != m_inks.end() ? ink->second : engine::LocalRect{});
                if (Overlap(letters, other.rect) > 1.0f) {
                    Report(text.path, (other.isText ? "shares its rect with " : "runs over ") + other.path);
                }
            }
        }
    }

    void CheckText(const json& text, const std::string& path, const engine::LocalRect& rect, float scale,
                   float sideMargin) {
        const float fontSize = text.value("fontSize", 24.0f) * scale * m_scale;
        const int size = std::max(1, static_cast<int>(std::lround(fontSize)));
        const bool wrap = text.value("wrap", true);
        const float width = (rect.size.x - 2.0f * sideMargin * scale) * m_scale;
        const float height = rect.size.y * m_scale;
        std::vector<std::string> contents = {text.value("text", "")};
        if (const auto* longest = FillFor(path)) {
            contents = *longest;
        }
        const std::string alignment = text.value("alignment", "UpperLeft");
        for (const std::string& content : contents) {
            if (content.empty()) {
                continue;
            }
            const auto layout = m_text.Layout(content, {}, size, wrap ? static_cast<int>(std::floor(width)) : 0);
            KeepInk(path, rect, alignment, glm::vec2(layout.width, layout.height) / m_scale);
            // The line's gap below the last baseline may pass the rect; ink may not.
            const float ink = static_cast<float>(layout.height) - 0.2f * static_cast<float>(size);
            std::ostringstream what;
            if (static_cast<float>(layout.width) > width + 1.0f) {
                what << "\"" << content << "\" is " << layout.width << " px wide in " << width;
            } else if (ink > height + 1.0f) {
                what << "\"" << content << "\" needs " << layout.lines.size() << " lines of " << size << " px ("
                     << layout.height << " px) in " << height;
            }
            if (!what.str().empty()) {
                Report(path, what.str());
                return;
            }
        }
    }

    // Where the text's letters fall inside its rect, by its alignment: the
    // widest of its contents.
    void KeepInk(const std::string& path, const engine::LocalRect& rect, const std::string& alignment, glm::vec2 size) {
        size = glm::min(size, rect.size);
        glm::vec2 min = rect.min + (rect.size - size) * 0.5f;
        if (alignment.ends_with("Left")) {
            min.x = rect.min.x;
        } else if (alignment.ends_with("Right")) {
            min.x = rect.Max().x - size.x;
        }
        if (alignment.starts_with("Upper")) {
            min.y = rect.Max().y - size.y;
        } else if (alignment.starts_with("Lower")) {
            min.y = rect.min.y;
        }
        engine::LocalRect& ink = m_inks[path];
        if (size.x * size.y > ink.size.x * ink.size.y) {
            ink = {min, size};
        }
    }

    void OutsideOf(const engine::LocalRect& child, const engine::LocalRect& parent, const std::string& path,
                   const std::string& parentPath) {
        constexpr float Slack = 0.5f;
        if (child.min.x < parent.min.x - Slack || child.min.y < parent.min.y - Slack ||
            child.Max().x > parent.Max().x + Slack || child.Max().y > parent.Max().y + Slack) {
            std::ostringstream what;
            what << "leaves " << parentPath << " (" << child.min.x << "," << child.min.y << " " << child.size.x << "x"
                 << child.size.y << " in " << parent.min.x << "," << parent.min.y << " " << parent.size.x << "x"
                 << parent.size.y << ")";
            Report(path, what.str());
        }
    }

    static bool Holds(const engine::LocalRect& outer, const engine::LocalRect& inner) {
        return Contains(outer, inner.min) && Contains(outer, inner.Max());
    }

    static bool Contains(const engine::LocalRect& r, glm::vec2 p) {
        return p.x >= r.min.x && p.y >= r.min.y && p.x <= r.Max().x && p.y <= r.Max().y;
    }

    static float Overlap(const engine::LocalRect& a, const engine::LocalRect& b) {
        const float w = std::min(a.Max().x, b.Max().x) - std::max(a.min.x, b.min.x);
        const float h = std::min(a.Max().y, b.Max().y) - std::max(a.min.y, b.min.y);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }

    void Report(const std::string& path, const std::string& what) { m_problems->push_back({m_file, path, what}); }

    engine::sdl::TextRenderer& m_text;
    const LongestTexts& m_longest;
    glm::vec2 m_screen;
    float m_scale = 1.0f;
    std::string m_file;
    std::vector<Problem>* m_problems = nullptr;
    std::map<const json*, std::map<std::string, const std::vector<std::string>*>> m_fills;
    std::map<const json*, std::set<std::string>> m_scrollContents;
    std::string m_rootPath;
    std::map<const json*, std::string> m_paths;  // of the nodes walked so far
    std::map<std::string, engine::LocalRect> m_inks;
};

class TemplateFit : public ::testing::TestWithParam<glm::ivec2> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_P(TemplateFit, EveryTemplateHoldsItsFullestContent) {
    engine::sdl::TextRenderer text(engine::sdl::DefaultFontFile, engine::sdl::DefaultBoldFontFile);
    ASSERT_TRUE(text.HasFont()) << "the UI font is missing";
    const LongestTexts longest;
    FitChecker checker(text, longest, GetParam());
    std::vector<Problem> problems;
    std::vector<fs::path> files;
    for (const char* folder : {"Prefabs/UI/Screens", "Prefabs/UI/Widgets"}) {
        for (const auto& entry : fs::directory_iterator(Source / folder)) {
            files.push_back(fs::relative(entry.path(), Source));
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 40u);
    for (const auto& file : files) {
        checker.Check(file.string(), file.parent_path().filename() == "Screens", problems);
    }
    std::string report;
    for (const auto& p : problems) {
        report += p.file + ": " + p.path + ": " + p.what + "\n";
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems at " << GetParam().x << "x" << GetParam().y << ":\n"
                                  << report;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TemplateFit, ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}),
                         [](const auto& size) {
                             return std::to_string(size.param.x) + "x" + std::to_string(size.param.y);
                         });

}  // namespace
