#include "platform/sdl/RichText.h"

#include <array>
#include <utility>

namespace engine::sdl {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static const std::array<Named, 11> Names{{
        {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
        {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
        {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
        {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
        {"orange", {1.0f, 0.647f, 0.0f, 1.0f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
    }};
    for (const Named& n : Names) {
        if (n.name == name) {
            return n.color;
        }
    }
    if (name == "gray") {
        return Color{0.5f, 0.5f, 0.5f, 1.0f};
    }
    return std::nullopt;
}

struct Style {
    Color color;
    bool bold;
};

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose, Ignored };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    std::size_t length = 0;
};

// Recognises a tag starting at text[0] == '<'.
Tag ReadTag(std::string_view text) {
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) {
        return {};
    }
    const std::string_view body = text.substr(1, close - 1);
    Tag tag;
    tag.length = close + 1;
    if (body == "/color") {
        tag.kind = TagKind::ColorClose;
    } else if (body == "b") {
        tag.kind = TagKind::BoldOpen;
    } else if (body == "/b") {
        tag.kind = TagKind::BoldClose;
    } else if (body == "i" || body == "/i" || body == "/size") {
        tag.kind = TagKind::Ignored;
    } else if (body.starts_with("size=") && body.size() > 5) {
        tag.kind = TagKind::Ignored;
    } else if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        const std::optional<Color> color = value.starts_with('#') ? ParseHexColor(value) : NamedColor(value);
        if (!color) {
            return {};
        }
        tag.kind = TagKind::ColorOpen;
        tag.color = *color;
    } else {
        return {};
    }
    return tag;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (!hex.starts_with('#') || (hex.size() != 7 && hex.size() != 9)) {
        return std::nullopt;
    }
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < (hex.size() - 1) / 2; ++i) {
        const int hi = HexDigit(hex[1 + 2 * i]);
        const int lo = HexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{base};
    int boldDepth = 0;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        const Style style{colors.back(), boldDepth > 0};
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold) {
            runs.back().text.append(piece);
        } else {
            runs.push_back({std::string(piece), style.color, style.bold});
        }
    };
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const Tag tag = ReadTag(text.substr(i));
        if (tag.kind == TagKind::None) {
            ++i;
            continue;
        }
        append(text.substr(start, i - start));
        switch (tag.kind) {
            case TagKind::ColorOpen:
                colors.push_back(tag.color);
                break;
            case TagKind::ColorClose:
                if (colors.size() > 1) {
                    colors.pop_back();
                }
                break;
            case TagKind::BoldOpen:
                ++boldDepth;
                break;
            case TagKind::BoldClose:
                boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                break;
            default:
                break;
        }
        i += tag.length;
        start = i;
    }
    append(text.substr(start));
    return runs;
}

std::string StripTags(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text, Color{})) {
        plain += run.text;
    }
    return plain;
}

}  // namespace engine::sdl
