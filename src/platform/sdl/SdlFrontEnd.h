#pragma once
// The game's window: draws each RenderList with OpenGL (or, when no GL
// context can be made, with SDL's renderer), turns SDL events into
// InputFrames and plays one-shot sounds.

#include "platform/engine/FrontEnd.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SoundPlayer.h"
#include "platform/sdl/SpriteRenderer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiPainter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

// What draws the frames: OpenGL with a depth buffer, lighting and shadows,
// or SDL's renderer with the scene sorted on the CPU. Gl falls back to
// Software when the window gets no OpenGL 3.3 context.
enum class RendererChoice { Gl, Software };

struct SdlFrontEndOptions {
    std::string title = "starsquad";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // no visible window (tests, screenshots)
    // The player cannot make the window smaller (the game's: MinimumWindowWidth x
    // MinimumWindowHeight); 0 x 0 leaves it free.
    int minimumWidth = 0;
    int minimumHeight = 0;
    RendererChoice renderer = RendererChoice::Gl;
    // On the Software path: SDL's software rasteriser even when SDL has an
    // accelerated renderer, so the pixels do not depend on the driver.
    bool softwareRenderer = false;
    bool vsync = true;
    bool audio = true;
    // When no window can be opened (no display), draw into SDL's offscreen
    // dummy video driver instead; used for screenshots on machines without one.
    bool offscreenFallback = false;
    std::filesystem::path soundsFolder;  // empty: DefaultSoundsFolder()
    std::filesystem::path fontFile = DefaultFontFile;
    std::filesystem::path boldFontFile = DefaultBoldFontFile;
};

// Where the window sits on the desktop when it is not full screen.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The smallest window the game's screens are laid out for.
inline constexpr int MinimumWindowWidth = 800;
inline constexpr int MinimumWindowHeight = 450;

// True when the window at `placement` fits inside one display and shows its
// top edge and at least half of itself there: a place remembered from a
// display that is gone, or a damaged record, fails this and the window opens
// centred.
bool PlacementFitsADisplay(const WindowPlacement& placement);

// Starts SDL's video and events and SDL2_ttf, and shuts them down after every
// other part of the front end is gone.
class SdlSession {
public:
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession();
    bool Start();

private:
    bool m_video = false;
    bool m_ttf = false;
};

// Reads a PNG (or any image SDL2_image knows); empty on failure (logged).
FrameImage LoadImageFile(const std::filesystem::path& path);

class SdlFrontEnd final : public FrontEnd {
public:
    // Opens the window; null (and logged) when no window can be made, so the
    // caller can fall back to running headless.
    static std::unique_ptr<SdlFrontEnd> Create(const SdlFrontEndOptions& options);
    ~SdlFrontEnd() override = default;
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    InputFrame Poll() override;
    void Present(const RenderList& list) override;
    void PlayOneShot(const std::string& clip, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetAudioPaused(bool paused) override;
    void SetChannelVolumes(float music, float effects) override;
    void PlayMusic(const std::string& clip) override;
    // Borderless full screen on the window's display (the desktop's own mode).
    bool SetFullscreen(bool on) override;
    bool IsFullscreen() const override;
    glm::ivec2 ScreenSize() const override;
    glm::vec2 MeasureText(const std::string& text, int fontSize) const override;
    glm::vec2 MeasureWrappedText(const std::string& text, int fontSize, float wrapWidth) const override;

    // Draws the last presented frame again and returns its pixels.
    FrameImage CaptureFrame();
    // Writes the last presented frame as a PNG; false (and logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& path);
    // Queues a real mouse move and left-button press (or release) at
    // `position` (window pixels) in SDL's event queue, so the next Poll sees
    // it as it would a player's.
    void PushMouseButton(glm::vec2 position, bool pressed);

    // The window's place when not full screen (while full screen: the place
    // it had before and will go back to).
    WindowPlacement Placement() const;
    // Moves and sizes the window there; a place that shows too little of the
    // window on every display is refused (false) and the window stays.
    bool Place(const WindowPlacement& placement);

    // For tests and tools that drive the window directly; owned by this object.
    SDL_Window* Window() const { return m_window.get(); }
    // "gl" or "software": what draws the frames.
    const char* RendererName() const { return m_renderer->Kind(); }
    std::size_t CachedTextCount() const { return m_text.CachedCount(); }
    SoundPlayer* Sound() const { return m_sound.get(); }

private:
    explicit SdlFrontEnd(const SdlFrontEndOptions& options);
    bool Open(const SdlFrontEndOptions& options);
    // The window with the OpenGL renderer; false (no window left) when it cannot be made.
    bool OpenGlWindow(const SdlFrontEndOptions& options, Uint32 flags);
    void Draw(const RenderList& list);

    SdlSession m_session;  // first member: outlives every SDL object below
    WindowHandle m_window;
    std::unique_ptr<FrameRenderer> m_renderer;
    // Their textures belong to the renderer's SDL renderer, so they go first.
    TextRenderer m_text;
    SpriteRenderer m_sprites;
    UiPainter m_ui;
    InputTranslator m_input;
    std::unique_ptr<SoundPlayer> m_sound;
    WindowPlacement m_windowed;  // the place before going full screen
    RenderList m_lastFrame;
    std::uint64_t m_frame = 0;
};

}  // namespace engine::sdl
