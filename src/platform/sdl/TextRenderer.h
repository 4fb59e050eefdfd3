#pragma once
// UI text through SDL2_ttf: rich-text runs laid out into lines (wrapped at
// word boundaries within the rect width), rendered into one texture per text
// and cached until the text, colour, size, wrap width or alignment change.

#include "platform/engine/FrontEnd.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/FrameCache.h"
#include "platform/sdl/RichText.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace engine::sdl {

struct TextLine {
    std::vector<TextRun> segments;
    int width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
    int lineSkip = 0;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Upper, Middle, Lower };

HorizontalAlign HorizontalOf(TextAlign align);
VerticalAlign VerticalOf(TextAlign align);

class TextRenderer {
public:
    TextRenderer(std::filesystem::path regularFont, std::filesystem::path boldFont);

    // Lines of `text` at `size` pixels; `wrapWidth` <= 0 breaks only at newlines.
    TextLayout Layout(std::string_view text, Color color, int size, int wrapWidth) const;

    // Width and height of `text` (tags stripped) on one line per newline.
    glm::vec2 Measure(std::string_view text, int size) const;

    // The texture showing `text`, rendered on first use; null when there is
    // nothing to draw. Valid until the next Evict.
    const CachedTexture* Get(SDL_Renderer* renderer, const UiText& text, std::uint64_t frame);

    // A surface of plain text in one colour (symbols of sprites).
    SurfaceHandle RenderPlain(std::string_view text, Color color, int size, bool bold) const;

    void Evict(std::uint64_t frame) { m_cache.Evict(frame); }
    std::size_t CachedCount() const { return m_cache.Size(); }
    bool HasFont() const { return m_fonts.Get(16, false) != nullptr; }

private:
    int SegmentWidth(std::string_view text, int size, bool bold) const;
    SurfaceHandle RenderLayout(const TextLayout& layout, int size, HorizontalAlign align) const;

    // Fonts open lazily from const measuring calls.
    mutable FontLibrary m_fonts;
    FrameCache m_cache;
};

}  // namespace engine::sdl
