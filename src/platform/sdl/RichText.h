#pragma once
// Rich text of UI labels: <color=#rrggbb>, <color=#rrggbbaa> (and a few
// colour names) switch the colour until </color>; <b> switches to the bold
// face; <i> and <size=N> are accepted and ignored. Anything else that looks
// like a tag is ordinary text.

#include "platform/engine/FrontEnd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one style; tags are consumed. Adjacent runs of
// the same style are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// The text as shown, without tags.
std::string StripTags(std::string_view text);

}  // namespace engine::sdl
