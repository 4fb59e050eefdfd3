#pragma once
// Pixels of a screenshot, checked where the layout puts things: colours,
// how many pixels of a box are near a colour, and how much of a box one
// colour covers.

#include <cstdint>
#include <cstdlib>

#include "platform/sdl/SdlFrontEnd.h"

namespace app_testing {

using engine::sdl::FrameImage;

struct Rgb {
    int r, g, b;
};

struct Box {
    int x, y, w, h;
};

inline Rgb ColorAt(const FrameImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>((p >> 16) & 0xffu), static_cast<int>((p >> 8) & 0xffu), static_cast<int>(p & 0xffu)};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline int CountNear(const FrameImage& image, Box box, Rgb colour, int tolerance = 40) {
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            count += Near(ColorAt(image, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Share of the box in one colour (a button face, a panel).
inline float Coverage(const FrameImage& image, Box box, Rgb colour) {
    return static_cast<float>(CountNear(image, box, colour, 24)) / static_cast<float>(box.w * box.h);
}

// The game's palette.
namespace palette {
constexpr Rgb Title{0xe8, 0xee, 0xfc};
constexpr Rgb Accent{0x4c, 0xc2, 0xff};
constexpr Rgb Primary{0x25, 0x63, 0xeb};
constexpr Rgb Secondary{0x33, 0x41, 0x55};
constexpr Rgb Danger{0xb9, 0x1c, 0x1c};
constexpr Rgb Good{0x15, 0x80, 0x3d};
constexpr Rgb FieldFace{0x0a, 0x11, 0x20};
constexpr Rgb Gold{0xff, 0xd2, 0x4a};
constexpr Rgb White{0xff, 0xff, 0xff};

}  // namespace palette

}  // namespace app_testing
