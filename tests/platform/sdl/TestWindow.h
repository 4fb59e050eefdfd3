#pragma once
// A small hidden window on SDL's dummy video and audio drivers, so the
// drawing tests run the software renderer without a display; or on the
// display (Xvfb in the tests) with the OpenGL renderer.

#include "platform/sdl/SdlFrontEnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::sdl::test {

inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::unique_ptr<SdlFrontEnd> OpenTestWindow(int width = 200, int height = 150, bool audio = false) {
    UseDummyDrivers();
    SdlFrontEndOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.softwareRenderer = true;
    options.vsync = false;
    options.audio = audio;
    return SdlFrontEnd::Create(options);
}

// Set once a test opened an OpenGL window (see GlRenderTest.cpp).
inline bool OpenedGlWindow = false;

// A hidden OpenGL window on the display; null when there is no display.
inline std::unique_ptr<SdlFrontEnd> OpenGlTestWindow(int width = 200, int height = 150) {
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        return nullptr;
    }
    SdlFrontEndOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.renderer = RendererChoice::Gl;
    options.vsync = false;
    options.audio = false;
    OpenedGlWindow = true;
    return SdlFrontEnd::Create(options);
}

// Tests that run on both paths open the window of their parameter, 200 x 150;
// on the GL path without a display they are skipped.
class BothRenderers : public testing::TestWithParam<RendererChoice> {
protected:
    void SetUp() override {
        const bool gl = GetParam() == RendererChoice::Gl;
        window = gl ? OpenGlTestWindow() : OpenTestWindow();
        if (gl && window == nullptr) {
            GTEST_SKIP() << "no display for the OpenGL window";
        }
        ASSERT_NE(window, nullptr);
        ASSERT_STREQ(window->RendererName(), gl ? "gl" : "software");
    }

    std::unique_ptr<SdlFrontEnd> window;
};

inline std::string RendererLabel(const testing::TestParamInfo<RendererChoice>& info) {
    return info.param == RendererChoice::Gl ? "Gl" : "Software";
}

struct Rgb {
    int r;
    int g;
    int b;
};

inline Rgb PixelAt(const FrameImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>((p >> 16) & 0xffu), static_cast<int>((p >> 8) & 0xffu), static_cast<int>(p & 0xffu)};
}

inline UiDraw QuadDraw(ScreenRect rect, Color tint) {
    UiDraw draw;
    draw.kind = UiDraw::Kind::Quad;
    draw.quad.rect = rect;
    draw.quad.tint = tint;
    return draw;
}

inline UiDraw TextDraw(ScreenRect rect, std::string text, int size = 24) {
    UiDraw draw;
    draw.kind = UiDraw::Kind::Text;
    draw.text.rect = rect;
    draw.text.text = std::move(text);
    draw.text.fontSize = size;
    draw.text.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    return draw;
}

inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};

// A frame with only UI, on black.
inline RenderList UiOnly(std::vector<UiDraw> draws) {
    RenderList list;
    list.hasCamera = true;
    list.camera.clearColor = Black;
    list.ui = std::move(draws);
    return list;
}

}  // namespace engine::sdl::test
