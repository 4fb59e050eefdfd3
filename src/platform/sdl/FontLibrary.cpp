/*
 * Opens fonts on demand and caches them by size and weight, failures included, so repeated
 * requests for the same pair do not go back to disk.
 */
#include "platform/sdl/FontLibrary.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::sdl {

FontLibrary::FontLibrary(std::filesystem::path regular, std::filesystem::path bold)
    : m_regular(std::move(regular)), m_bold(std::move(bold)) {}

TTF_Font* FontLibrary::Get(int size, bool bold) {
    // Clamping before the lookup lets out-of-range sizes share an entry: sizes 1 and 4 both use
    // the one for 4.
    size = std::clamp(size, MinSize, MaxSize);
    const auto key = std::make_pair(size, bold);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) {
        return it->second.get();
    }
    FontHandle font;
    if (bold) {
        font.reset(TTF_OpenFont(m_bold.c_str(), size));
        if (!font) {
            // No bold face installed: embolden the regular one.
            font.reset(TTF_OpenFont(m_regular.c_str(), size));
            if (font) {
                TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
            }
        }
    } else {
        font.reset(TTF_OpenFont(m_regular.c_str(), size));
    }
    if (!font) {
        if (!m_reportedMissing) {
            // The regular path is the one to name, as it is the last tried for bold too. Later
            // failures at other sizes are not logged.
            spdlog::error("ui font {} cannot be opened: {}", m_regular.string(), TTF_GetError());
            m_reportedMissing = true;
        }
        m_fonts.emplace(key, nullptr);  // remembered, so it is not retried every frame
        return nullptr;
    }
    TTF_Font* result = font.get();
    m_fonts.emplace(key, std::move(font));
    return result;
}

}  // namespace engine::sdl
