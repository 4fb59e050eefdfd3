/*
 * Decodes colour texts into float channels, formats them back, and cuts tagged UI text into runs
 * of one colour. ParseColorTags walks the text once with a stack of open colours; an opening tag's
 * value goes to ParseTagColor, which hands "#" values to ParseHexColor and looks other words up in
 * a name table whose entries are decoded by ParseHexColor too. StripColorTags reuses that walk,
 * and EscapeRichText writes spans the walk copies untouched. No state is kept between calls.
 */
#include "platform/engine/ColorUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace engine {

namespace {
// The -1 for any other character is what lets ParseHexColor refuse a text; 'f' and 'F' both give
// 15.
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
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> Names{{
        {"white", "#ffffff"},
        {"black", "#000000"},
        {"red", "#ff0000"},
        {"green", "#008000"},
        {"lime", "#00ff00"},
        {"blue", "#0000ff"},
        {"yellow", "#ffff00"},
        {"cyan", "#00ffff"},
        {"magenta", "#ff00ff"},
        {"orange", "#ffa500"},
        {"grey", "#808080"},
        {"gray", "#808080"},
    }};
    // The match is exact and case-sensitive, so "red" is found and "Red" is not.
    for (const auto& [n, hex] : Names) {
        if (n == name) {
            return ParseHexColor(hex);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
    // A lone quote is both first and last character; without the size test, size() - 2 would wrap
    // around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        return ParseHexColor(value);
    }
    return NamedColor(value);
}

std::optional<Color> ParseHexColor(std::string_view text) {
    // With just 7 or 9 characters let through, the loop below reads whole digit pairs and cannot
    // run past the end.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 1, so "#rrggbb" comes out opaque.
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // "80" gives 8 * 16 + 0 = 128, so about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string ToHex(const Color& c, bool withAlpha) {
    // Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, written "80". The clamp keeps a
    // value above 1 from printing three digits and shifting the rest.
    auto byte = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<unsigned>(clamped * 255.0f + 0.5f);
    };
    // Room for '#', eight digits and the terminating zero.
    char buffer[10];
    if (withAlpha) {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    }
    return buffer;
}

Color operator*(const Color& a, const Color& b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// `t` is not clamped: values outside 0 to 1 run past the two colours.
Color Lerp(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::vector<TextRun> ParseColorTags(std::string_view text, const Color& baseColor) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom and is never popped, so back() is valid throughout.
    std::vector<Color> stack{baseColor};
    std::string current;
    // Files the gathered text under the colour on top of the stack, so it has to run before each
    // push or pop.
    auto flush = [&] {
        if (current.empty()) {
            return;
        }
        // Neighbours of equal colour merge: "a<color=red></color>b" yields the single run "ab".
        if (!runs.empty() && runs.back().color == stack.back()) {
            runs.back().text += current;
        } else {
            runs.push_back({current, stack.back()});
        }
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i).starts_with(NoParseOpen)) {
            const std::size_t from = i + NoParseOpen.size();
            // Without a closing tag the literal span reaches to the end of the text.
            const std::size_t end = std::min(text.find(NoParseClose, from), text.size());
            current += text.substr(from, end - from);
            i = std::min(end + NoParseClose.size(), text.size());
            continue;
        }
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    // An unreadable colour falls through to the end of the loop, which keeps the
                    // '<' and scans on from the next character.
                    if (auto color = ParseTagColor(tag.substr(6))) {
                        flush();
                        stack.push_back(*color);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (stack.size() > 1) {
                        stack.pop_back();
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string EscapeRichText(std::string_view text) {
    std::string escaped(NoParseOpen);
    std::size_t start = 0;
    for (std::size_t at = text.find(NoParseClose); at != std::string_view::npos; at = text.find(NoParseClose, start)) {
        // Ends the literal span, writes its '<' outside it, and opens a new one.
        escaped.append(text.substr(start, at - start));
        // "a</noparse>b" becomes "<noparse>a</noparse><<noparse>/noparse>b</noparse>", which
        // ParseColorTags reads back as the original text.
        escaped.append(NoParseClose).append("<").append(NoParseOpen).append(NoParseClose.substr(1));
        start = at + NoParseClose.size();
    }
    escaped.append(text.substr(start)).append(NoParseClose);
    return escaped;
}

std::string StripColorTags(std::string_view text) {
    std::string result;
    for (const TextRun& run : ParseColorTags(text, Color{})) {
        result += run.text;
    }
    return result;
}

}  // namespace engine
