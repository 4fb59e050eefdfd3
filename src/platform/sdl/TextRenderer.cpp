/*
 * Turns rich text into laid-out lines and then into cached textures. Get builds a key, and on a
 * miss runs Layout, RenderLayout and the upload in that order. Layout parses the markup into
 * styled runs, breaks them into lines and measures them; RenderLayout draws each segment with
 * RenderPlain and copies it into one surface. Measure uses the same Layout, so measured and drawn
 * sizes come from the same rules. Without a font file the measuring falls back to estimates, while
 * the drawing methods give null.
 */
#include "platform/sdl/TextRenderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// In UTF-8 the bytes after a character's first one have 10 as their top two bits.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

std::size_t CountCodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// Byte length of the first `count` code points.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    std::size_t seen = 0;
    while (i < text.size()) {
        if (!IsContinuationByte(text[i])) {
            // Stops at the first byte of the code point after the last one wanted, so a character
            // is never cut in half: in "aéb" a count of 2 gives 3 bytes. A count beyond the end
            // gives the whole length.
            if (seen == count) {
                break;
            }
            ++seen;
        }
        ++i;
    }
    return i;
}

// Joins a piece to the previous segment when colour and weight match, so a line of one style ends
// up as a single segment that is measured and drawn in one go.
void Append(TextLine& line, std::string_view piece, const TextRun& style) {
    if (piece.empty()) {
        return;
    }
    if (!line.segments.empty() && line.segments.back().color == style.color &&
        line.segments.back().bold == style.bold) {
        line.segments.back().text.append(piece);
    } else {
        line.segments.push_back({std::string(piece), style.color, style.bold});
    }
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Alignments not listed, the left-hand ones, fall to the default.
HorizontalAlign HorizontalOf(TextAlign align) {
    switch (align) {
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            return HorizontalAlign::Center;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Left;
    }
}

VerticalAlign VerticalOf(TextAlign align) {
    switch (align) {
        case TextAlign::MiddleLeft:
        case TextAlign::MiddleCenter:
        case TextAlign::MiddleRight:
            return VerticalAlign::Middle;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            return VerticalAlign::Lower;
        default:
            return VerticalAlign::Upper;
    }
}

TextRenderer::TextRenderer(std::filesystem::path regularFont, std::filesystem::path boldFont)
    : m_fonts(std::move(regularFont), std::move(boldFont)) {}

// Width of one piece in a single style. Without a font each code point counts as 0.55 of the size,
// rounded up in total: 3 characters at size 10 give 16.5, so 17. A piece that SDL_ttf cannot
// measure counts as 0.
int TextRenderer::SegmentWidth(std::string_view text, int size, bool bold) const {
    if (text.empty()) {
        return 0;
    }
    TTF_Font* font = m_fonts.Get(size, bold);
    if (font == nullptr) {
        // Rough advance so layout still works without a font file.
        return static_cast<int>(
            std::ceil(0.55f * static_cast<float>(size) * static_cast<float>(CountCodePoints(text))));
    }
    // SDL_ttf needs a terminating zero, which a string_view into the middle of a run does not
    // have.
    const std::string copy(text);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// Breaks text into lines greedily, word by word. A wrapWidth of 0 or less breaks only at '\n'. The
// result has at least one line, so empty text still has the height of one.
TextLayout TextRenderer::Layout(std::string_view text, Color color, int size, int wrapWidth) const {
    TextLayout layout;
    TTF_Font* font = m_fonts.Get(size, false);
    const int fallbackHeight = static_cast<int>(std::ceil(1.2f * static_cast<float>(std::max(size, 1))));
    layout.lineSkip = font != nullptr ? TTF_FontLineSkip(font) : fallbackHeight;
    const int fontHeight = font != nullptr ? TTF_FontHeight(font) : fallbackHeight;

    layout.lines.emplace_back();
    int lineWidth = 0;
    // Spaces wait here until it is known whether the next word stays on the line. They are kept as
    // runs because neighbouring spaces can differ in weight and so in width.
    std::vector<TextRun> pendingSpaces;
    auto flushSpaces = [&]() {
        for (const TextRun& space : pendingSpaces) {
            Append(layout.lines.back(), space.text, space);
            lineWidth += SegmentWidth(space.text, size, space.bold);
        }
        pendingSpaces.clear();
    };
    auto newLine = [&]() {
        layout.lines.emplace_back();
        lineWidth = 0;
    };

    for (const TextRun& run : ParseRichText(text, color)) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest.front() == '\n') {
                // Spaces before an explicit line break are kept and count towards the line's
                // width, unlike those at a wrap point.
                flushSpaces();
                newLine();
                rest.remove_prefix(1);
                continue;
            }
            if (rest.front() == ' ') {
                // When only spaces remain the search returns npos, and the minimum turns that into
                // the rest of the run.
                const std::size_t n = std::min(rest.find_first_not_of(' '), rest.size());
                pendingSpaces.push_back({std::string(rest.substr(0, n)), run.color, run.bold});
                rest.remove_prefix(n);
                continue;
            }
            // A word ends at a space, a line break or the end of its run, so a change of style
            // also ends it.
            std::size_t n = std::min(rest.find_first_of(" \n"), rest.size());
            std::string_view word = rest.substr(0, n);
            rest.remove_prefix(n);
            int wordWidth = SegmentWidth(word, size, run.bold);
            if (wrapWidth > 0) {
                int spaceWidth = 0;
                for (const TextRun& space : pendingSpaces) {
                    spaceWidth += SegmentWidth(space.text, size, space.bold);
                }
                // On an empty line wrapping would only leave a blank line behind, so the first
                // word stays and is broken up below if it is too wide.
                const bool lineHasText = !layout.lines.back().segments.empty();
                if (lineHasText && lineWidth + spaceWidth + wordWidth > wrapWidth) {
                    // Spaces at a wrap point are dropped.
                    pendingSpaces.clear();
                    newLine();
                }
                // A word wider than the whole line is broken between characters.
                while (wordWidth > wrapWidth - lineWidth && CountCodePoints(word) > 1) {
                    // At least one character is taken per round, so the loop advances even when
                    // the wrap width is narrower than a character. With characters 10 pixels wide
                    // and a wrap width of 35, "abcdefgh" becomes "abc", "def" and then "gh", which
                    // fits and leaves the loop.
                    std::size_t fit = 1;
                    const std::size_t total = CountCodePoints(word);
                    // Stopping short of `total` leaves at least one character in the word for the
                    // next line.
                    while (fit + 1 < total &&
                           lineWidth + SegmentWidth(word.substr(0, PrefixBytes(word, fit + 1)), size, run.bold) <=
                               wrapWidth) {
                        ++fit;
                    }
                    flushSpaces();
                    const std::size_t bytes = PrefixBytes(word, fit);
                    Append(layout.lines.back(), word.substr(0, bytes), run);
                    word.remove_prefix(bytes);
                    newLine();
                    wordWidth = SegmentWidth(word, size, run.bold);
                }
            }
            flushSpaces();
            Append(layout.lines.back(), word, run);
            lineWidth += wordWidth;
        }
    }
    // Spaces at the very end of the text have no following word to flush them.
    flushSpaces();

    for (TextLine& line : layout.lines) {
        line.width = 0;
        for (const TextRun& segment : line.segments) {
            // Measured again from the joined segments, because kerning can make a joined text
            // differ in width from the sum of its pieces. RenderLayout aligns lines by this value.
            line.width += SegmentWidth(segment.text, size, segment.bold);
        }
        layout.width = std::max(layout.width, line.width);
    }
    // Line skip separates the lines and the last one adds only the font's height: 3 lines with
    // skip 24 and height 22 give 2 * 24 + 22 = 70.
    layout.height = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + fontHeight;
    return layout;
}

// Lays the text out without wrapping; the colour passed in has no effect on the size.
glm::vec2 TextRenderer::Measure(std::string_view text, int size) const {
    const TextLayout layout = Layout(text, Color{}, size, 0);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

// Draws the text literally, without parsing markup. Null means no font, empty text or a failure in
// SDL_ttf, and callers go on without the piece.
SurfaceHandle TextRenderer::RenderPlain(std::string_view text, Color color, int size, bool bold) const {
    TTF_Font* font = m_fonts.Get(size, bold);
    if (font == nullptr || text.empty()) {
        return nullptr;
    }
    const std::string copy(text);
    const SDL_Color fg{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    return SurfaceHandle(TTF_RenderUTF8_Blended(font, copy.c_str(), fg));
}

SurfaceHandle TextRenderer::RenderLayout(const TextLayout& layout, int size, HorizontalAlign align) const {
    // Keep within what every renderer accepts as a texture.
    constexpr int MaxSide = 4096;
    const int width = std::min(layout.width, MaxSide);
    const int height = std::min(layout.height, MaxSide);
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        return nullptr;
    }
    SDL_FillRect(target.get(), nullptr, 0);
    int y = 0;
    for (const TextLine& line : layout.lines) {
        if (y >= height) {
            break;
        }
        int x = 0;
        if (align == HorizontalAlign::Center) {
            // Offsets are relative to the widest line: with a layout width of 200, a line of 120
            // starts at 40 when centred and at 80 when right-aligned.
            x = (layout.width - line.width) / 2;
        } else if (align == HorizontalAlign::Right) {
            x = layout.width - line.width;
        }
        for (const TextRun& segment : line.segments) {
            SurfaceHandle piece = RenderPlain(segment.text, segment.color, size, segment.bold);
            if (!piece) {
                continue;
            }
            // Copy, not blend: the target is transparent and blending would darken the edges.
            SDL_SetSurfaceBlendMode(piece.get(), SDL_BLENDMODE_NONE);
            SDL_Rect at{x, y, piece->w, piece->h};
            SDL_BlitSurface(piece.get(), nullptr, target.get(), &at);
            // Advances by the width actually drawn, so the next segment starts where this surface
            // ends.
            x += piece->w;
        }
        y += layout.lineSkip;
    }
    return target;
}

const CachedTexture* TextRenderer::Get(SDL_Renderer* renderer, const UiText& text, std::uint64_t frame) {
    if (text.text.empty()) {
        return nullptr;
    }
    const int wrapWidth = text.wrap ? static_cast<int>(std::floor(text.rect.w)) : 0;
    const HorizontalAlign align = HorizontalOf(text.align);
    // The key holds what changes the pixels: text, 8-bit colour, size, wrap width and horizontal
    // alignment, which is baked into the line offsets. Vertical alignment is left out because it
    // does not alter the texture.
    std::string key = text.text;
    key += '\x1f';
    key += std::to_string(Channel(text.color.r)) + ',' + std::to_string(Channel(text.color.g)) + ',' +
           std::to_string(Channel(text.color.b)) + ',' + std::to_string(Channel(text.color.a)) + ',' +
           std::to_string(text.fontSize) + ',' + std::to_string(wrapWidth) + ',' +
           std::to_string(static_cast<int>(align));
    if (const CachedTexture* cached = m_cache.Find(key, frame)) {
        return cached;
    }
    const TextLayout layout = Layout(text.text, text.color, text.fontSize, wrapWidth);
    // Text made only of line breaks has no width and so no texture. The font check is needed
    // because Layout gives estimated sizes even without a font.
    if (layout.width <= 0 || layout.height <= 0 || !HasFont()) {
        return nullptr;
    }
    SurfaceHandle surface = RenderLayout(layout, text.fontSize, align);
    if (!surface) {
        return nullptr;
    }
    TextureHandle texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture) {
        spdlog::error("text texture cannot be created: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The size comes from the surface, not the layout, since RenderLayout caps each side at 4096.
    return &m_cache.Store(key, CachedTexture{std::move(texture), surface->w, surface->h, frame}, frame);
}

}  // namespace engine::sdl
