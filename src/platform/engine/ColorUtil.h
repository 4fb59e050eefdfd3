#pragma once
// Colour helpers: "#rrggbb" / "#rrggbbaa" texts and the <color=...> tags of
// UI texts.

#include "platform/engine/FrontEnd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::optional<Color> ParseHexColor(std::string_view text);
// A colour tag's value: "#rrggbb", "#rrggbbaa" or a colour name, optionally quoted.
std::optional<Color> ParseTagColor(std::string_view value);
std::string ToHex(const Color& c, bool withAlpha = false);
Color operator*(const Color& a, const Color& b);
Color WithAlpha(Color c, float alpha);
Color Lerp(const Color& a, const Color& b, float t);

struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text with <color=#rrggbb>...</color> tags (also #rrggbbaa and a few
// colour names; tags nest) into runs of one colour. Text outside tags has
// `baseColor`. A malformed tag is kept as literal text; an unmatched closing
// tag is dropped.
std::vector<TextRun> ParseColorTags(std::string_view text, const Color& baseColor);
// The text without colour tags.
std::string StripColorTags(std::string_view text);

// Text between these tags is shown as written: no tag inside it takes effect.
inline constexpr std::string_view NoParseOpen = "<noparse>";
inline constexpr std::string_view NoParseClose = "</noparse>";
// Wraps text a player typed (a name) so that it shows exactly as typed.
std::string EscapeRichText(std::string_view text);

}  // namespace engine
