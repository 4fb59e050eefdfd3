#pragma once
// The UI font at every size in use, regular and bold, opened on first use.

#include "platform/sdl/SdlHandles.h"

#include <filesystem>
#include <map>
#include <utility>

namespace engine::sdl {

inline constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* DefaultBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontLibrary {
public:
    static constexpr int MinSize = 4;
    static constexpr int MaxSize = 256;

    FontLibrary(std::filesystem::path regular, std::filesystem::path bold);

    // The font at `size` pixels (clamped), or null when the font file cannot be
    // opened. The library owns the font; it stays valid while the library lives.
    TTF_Font* Get(int size, bool bold);

private:
    std::filesystem::path m_regular;
    std::filesystem::path m_bold;
    std::map<std::pair<int, bool>, FontHandle> m_fonts;
    bool m_reportedMissing = false;
};

}  // namespace engine::sdl
