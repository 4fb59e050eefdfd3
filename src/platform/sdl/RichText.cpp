/*
 * Splits marked-up label text into styled runs in one scan from left to right. ParseRichText keeps
 * a stack of colours and a bold depth, asks ReadTag whether a '<' starts a tag, and emits the text
 * before a tag in the style that held until then. StripTags joins the runs of the same parser, so
 * both agree on what counts as a tag.
 */
#include "platform/sdl/RichText.h"

#include "platform/engine/ColorUtil.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine::sdl {
namespace {

struct Style {
    Color color;
    bool bold;
};

// None leaves the '<' in the text; Ignored removes the tag without changing the style.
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
    // Counts both brackets: in "<b>" the '>' is at 2 and the length is 3.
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
        // The value is not checked, so "<size=big>" is swallowed as well, but "<size=>" stays
        // text.
        tag.kind = TagKind::Ignored;
    } else if (body.starts_with("color=")) {
        const std::optional<Color> color = ParseTagColor(body.substr(6));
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

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour at the bottom is never popped, so back() is always valid and a surplus
    // </color> changes nothing.
    std::vector<Color> colors{base};
    int boldDepth = 0;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        const Style style{colors.back(), boldDepth > 0};
        // An ignored tag does not split a run: "a<i>b" comes out as the single run "ab".
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold) {
            runs.back().text.append(piece);
        } else {
            runs.push_back({std::string(piece), style.color, style.bold});
        }
    };
    // start is the first character not yet emitted and i is the scan position; the text between
    // them is pending.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.substr(i).starts_with(NoParseOpen)) {
            // Literal text up to the closing tag (names players typed).
            append(text.substr(start, i - start));
            const std::size_t from = i + NoParseOpen.size();
            // Without a closing marker find gives npos, the minimum becomes the text's end, and
            // everything left is literal.
            const std::size_t end = std::min(text.find(NoParseClose, from), text.size());
            append(text.substr(from, end - from));
            i = std::min(end + NoParseClose.size(), text.size());
            start = i;
            continue;
        }
        const Tag tag = ReadTag(text.substr(i));
        if (tag.kind == TagKind::None) {
            // Only the '<' is stepped over, so a tag right behind it is still found: in "<<b>" the
            // first bracket fails and the second opens bold.
            ++i;
            continue;
        }
        // Must run before the switch, because the pending text belongs to the old style.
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
                // Bold nests: in "<b><b>x</b>y" the y is still bold.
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
