/*
 * Joins SDL's window, input, text, images and sound into one front end. Create opens it, falling
 * back to an offscreen one if the options allow, and Open brings up the session, window and
 * renderer before everything that relies on them. Each frame, Poll drains SDL's queue into an
 * InputFrame, and Present draws a RenderList, shows it and keeps a copy that CaptureFrame can draw
 * again. Drawing goes through m_renderer, whether that is the OpenGL or the SDL one. m_windowed
 * remembers the window's place outside full screen, and the sound calls do nothing when there is
 * no player.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include "platform/sdl/GlFrameRenderer.h"
#include "platform/sdl/SdlFrameRenderer.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
// SDL leaves libdbus's process-wide state alive on purpose (shutting it down
// is the application's call and would break other users of libdbus), so the
// leak checker would report it at every exit of a sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its exact name, so the name and the C linkage must
    // stay.
    return "leak:libdbus-1.so\n";
}
#endif

namespace engine::sdl {

bool SdlSession::Start() {
    // Touches drive the pointer themselves; no mouse events made up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction is off too, or a mouse click would also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // "1" asks for linear filtering. SDL reads the hint when a texture is created, so it is set
    // before there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("SDL video cannot start: {}", SDL_GetError());
        return false;
    }
    // Each flag is set as soon as its part is up, so after a failed start the destructor undoes
    // exactly what succeeded.
    m_video = true;
    if (TTF_Init() != 0) {
        spdlog::error("SDL2_ttf cannot start: {}", TTF_GetError());
        return false;
    }
    m_ttf = true;
    return true;
}

SdlSession::~SdlSession() {
    if (m_ttf) {
        TTF_Quit();
    }
    if (m_video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

SdlFrontEnd::SdlFrontEnd(const SdlFrontEndOptions& options) : m_text(options.fontFile, options.boldFontFile) {}

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Create(const SdlFrontEndOptions& options) {
    std::unique_ptr<SdlFrontEnd> frontEnd(new SdlFrontEnd(options));
    if (frontEnd->Open(options)) {
        return frontEnd;
    }
    if (!options.offscreenFallback) {
        return nullptr;
    }
    // The failed front end has to go first: its session shuts SDL video down, and the driver hint
    // below is read only when video starts again.
    frontEnd.reset();
    spdlog::info("no display: drawing offscreen");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SdlFrontEndOptions offscreen = options;
    // This setting skips the OpenGL attempt, and the next one skips SDL's accelerated renderer.
    offscreen.renderer = RendererChoice::Software;
    offscreen.softwareRenderer = true;
    frontEnd.reset(new SdlFrontEnd(offscreen));
    if (!frontEnd->Open(offscreen)) {
        return nullptr;
    }
    return frontEnd;
}

bool SdlFrontEnd::Open(const SdlFrontEndOptions& options) {
    if (!m_session.Start()) {
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // After a successful OpenGlWindow both m_window and m_renderer are set. After a failed one
    // both are empty, and the block below makes them afresh.
    if (options.renderer != RendererChoice::Gl || !OpenGlWindow(options, flags)) {
        // Sizes below 1 are raised to 1.
        m_window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(options.width, 1), std::max(options.height, 1), flags));
        if (!m_window) {
            spdlog::error("window cannot be created: {}", SDL_GetError());
            return false;
        }
        m_renderer = SdlFrameRenderer::Create(m_window.get(), options.softwareRenderer, options.vsync);
        if (!m_renderer) {
            return false;
        }
    }
    // Applied only when both are positive, as SDL rejects other minimum sizes.
    if (options.minimumWidth > 0 && options.minimumHeight > 0) {
        SDL_SetWindowMinimumSize(m_window.get(), options.minimumWidth, options.minimumHeight);
    }
    // Gives a later return from full screen a place to go back to.
    m_windowed = Placement();
    // A missing font is logged but does not stop the start.
    if (!m_text.HasFont()) {
        spdlog::error("texts will not show: no UI font at {}", options.fontFile.string());
    }
    // SDL sends SDL_TEXTINPUT events only while text input is on, and InputTranslator takes typed
    // text from those.
    SDL_StartTextInput();
    if (options.audio) {
        m_sound =
            std::make_unique<SoundPlayer>(options.soundsFolder.empty() ? DefaultSoundsFolder() : options.soundsFolder);
    }
    const glm::ivec2 size = ScreenSize();
    spdlog::info("window {}x{}, renderer {}", size.x, size.y, m_renderer->Description());
    m_input.BeginFrame(size);
    return true;
}

bool SdlFrontEnd::OpenGlWindow(const SdlFrontEndOptions& options, Uint32 flags) {
    // SDL applies OpenGL attributes when a window is created, so the request has to precede it.
    GlFrameRenderer::RequestContext();
    m_window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 1), std::max(options.height, 1),
                                    flags | SDL_WINDOW_OPENGL));
    if (m_window) {
        m_renderer = GlFrameRenderer::Create(m_window.get(), options.vsync);
    } else {
        spdlog::info("no OpenGL window: {}", SDL_GetError());
    }
    if (m_renderer) {
        return true;
    }
    spdlog::info("falling back to the software renderer");
    // The window was made for OpenGL, so it is discarded and Open creates a plain one.
    m_window.reset();
    SDL_GL_ResetAttributes();  // SDL's own GL renderer asks for the context it needs
    return false;
}

glm::ivec2 SdlFrontEnd::ScreenSize() const {
    return m_renderer->OutputSize();
}

InputFrame SdlFrontEnd::Poll() {
    m_input.BeginFrame(ScreenSize());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Updated in the middle of the queue, so touches that follow a resize are scaled by
            // the new size.
            m_input.Frame().screenSize = ScreenSize();
        }
        m_input.Handle(event);
    }
    return m_input.Frame();
}

void SdlFrontEnd::Draw(const RenderList& list) {
    m_renderer->Draw(list, UiLayer{m_ui, m_text, m_sprites, m_frame});
}

void SdlFrontEnd::Present(const RenderList& list) {
    Draw(list);
    m_renderer->Present();
    // A full copy, because CaptureFrame may need the list after the caller has changed or dropped
    // its own.
    m_lastFrame = list;
    ++m_frame;
    // Eviction runs on every 60th frame only (60, 120, ...), not on each one.
    if (m_frame % 60 == 0) {
        m_text.Evict(m_frame);
        m_sprites.Evict(m_frame);
    }
}

FrameImage SdlFrontEnd::CaptureFrame() {
    // What a renderer keeps after presenting is undefined, so draw the frame again.
    Draw(m_lastFrame);
    FrameImage image;
    // An empty image is the sign of failure that SaveScreenshot tests for.
    if (!m_renderer->ReadPixels(image)) {
        return FrameImage{};
    }
    for (std::uint32_t& p : image.pixels) {
        // For example, 0x00336699 becomes 0xff336699.
        p |= 0xff000000u;  // the window is opaque whatever the back buffer's alpha says
    }
    return image;
}

bool SdlFrontEnd::SaveScreenshot(const std::filesystem::path& path) {
    FrameImage image = CaptureFrame();
    if (image.pixels.empty()) {
        return false;
    }
    // The surface borrows image.pixels instead of copying them, so image must outlive it; being
    // declared first, it is destroyed last.
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        spdlog::error("screenshot {} cannot be written: {}", path.string(), IMG_GetError());
        return false;
    }
    spdlog::info("screenshot written to {}", path.string());
    return true;
}

void SdlFrontEnd::PushMouseButton(glm::vec2 position, bool pressed) {
    const Uint32 windowID = SDL_GetWindowID(m_window.get());
    const Uint32 buttonType = pressed ? Uint32{SDL_MOUSEBUTTONDOWN} : Uint32{SDL_MOUSEBUTTONUP};
    // The motion goes first, so the pointer is already in place when the button changes, as with a
    // real mouse. The zeroed events carry a `which` of 0, not SDL_TOUCH_MOUSEID, so
    // InputTranslator accepts them. They are only queued here and take effect at the next Poll.
    for (const Uint32 type : {Uint32{SDL_MOUSEMOTION}, buttonType}) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = windowID;
            event.motion.x = static_cast<int>(position.x);
            event.motion.y = static_cast<int>(position.y);
        } else {
            event.button.windowID = windowID;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<int>(position.x);
            event.button.y = static_cast<int>(position.y);
        }
        SDL_PushEvent(&event);
    }
}

bool SdlFrontEnd::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this is true for
    // either kind of full screen.
    return (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlFrontEnd::SetFullscreen(bool on) {
    if (on == IsFullscreen()) {
        return true;
    }
    if (on) {
        // Must be read before the switch; once in full screen, Placement() only returns m_windowed
        // itself.
        m_windowed = Placement();
    }
    if (SDL_SetWindowFullscreen(m_window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::error("full screen cannot be {}: {}", on ? "entered" : "left", SDL_GetError());
        return false;
    }
    if (!on) {
        // If the old place no longer fits a display, Place refuses it and the window stays where
        // SDL put it. Leaving full screen still counts as a success.
        Place(m_windowed);
    }
    spdlog::info("full screen {}", on ? "on" : "off");
    return true;
}

WindowPlacement SdlFrontEnd::Placement() const {
    // In full screen SDL would report the display's size, so the last windowed place is given
    // instead.
    if (IsFullscreen()) {
        return m_windowed;
    }
    WindowPlacement placement;
    SDL_GetWindowPosition(m_window.get(), &placement.x, &placement.y);
    SDL_GetWindowSize(m_window.get(), &placement.width, &placement.height);
    return placement;
}

bool SdlFrontEnd::Place(const WindowPlacement& placement) {
    if (!PlacementFitsADisplay(placement)) {
        spdlog::info("window place {},{} {}x{} is off every display; kept where it is", placement.x, placement.y,
                     placement.width, placement.height);
        return false;
    }
    SDL_SetWindowSize(m_window.get(), placement.width, placement.height);
    SDL_SetWindowPosition(m_window.get(), placement.x, placement.y);
    // Remembered only once accepted, so a refused placement never replaces a good one.
    m_windowed = placement;
    return true;
}

bool PlacementFitsADisplay(const WindowPlacement& placement) {
    if (placement.width < MinimumWindowWidth || placement.height < MinimumWindowHeight) {
        return false;
    }
    // On an error the count is negative, the loop does not run and the placement is refused.
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds;
        // The usable area leaves out task bars and docks. The full bounds stand in when it is not
        // known, and a display that reports neither is skipped.
        if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 && SDL_GetDisplayBounds(display, &bounds) != 0) {
            continue;
        }
        // The window's top edge (where its title bar hangs) and at least half
        // of it on this display, so the player can see the game and grab it.
        const SDL_Rect window{placement.x, placement.y, placement.width, placement.height};
        const bool topOnDisplay = placement.y >= bounds.y && placement.y < bounds.y + bounds.h;
        SDL_Rect shown;
        // On a 1920x1080 display at the origin, an 800x600 window at x = 1500, y = 0 shows 420
        // columns, and 840 >= 800 passes. At x = 1600 it shows 320, and 640 fails. A window larger
        // than the display is refused even if half of it would show.
        if (topOnDisplay && placement.width <= bounds.w && placement.height <= bounds.h &&
            SDL_IntersectRect(&window, &bounds, &shown) == SDL_TRUE && shown.w * 2 >= placement.width &&
            shown.h * 2 >= placement.height) {
            return true;
        }
    }
    return false;
}

FrameImage LoadImageFile(const std::filesystem::path& path) {
    SurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        spdlog::error("image {} cannot be read: {}", path.string(), IMG_GetError());
        return FrameImage{};
    }
    // Converted to the same 32-bit ARGB layout that ReadPixels produces, so loaded images and
    // captured frames can be compared value by value.
    SurfaceHandle argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        spdlog::error("image {} cannot be converted: {}", path.string(), SDL_GetError());
        return FrameImage{};
    }
    FrameImage image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Copied row by row because a surface's pitch can be larger than width * 4, while the image's
    // rows are packed without gaps.
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    return image;
}

void SdlFrontEnd::PlayOneShot(const std::string& clip, float volume) {
    // m_sound is null when audio was not asked for, so this and the other sound calls are then
    // silently skipped.
    if (m_sound) {
        m_sound->PlayOneShot(clip, volume);
    }
}

void SdlFrontEnd::SetMasterVolume(float volume) {
    if (m_sound) {
        m_sound->SetMasterVolume(volume);
    }
}

void SdlFrontEnd::SetAudioPaused(bool paused) {
    if (m_sound) {
        m_sound->SetPaused(paused);
    }
}

void SdlFrontEnd::SetChannelVolumes(float music, float effects) {
    if (m_sound) {
        m_sound->SetChannelVolumes(music, effects);
    }
}

void SdlFrontEnd::PlayMusic(const std::string& clip) {
    if (m_sound) {
        m_sound->PlayMusic(clip);
    }
}

glm::vec2 SdlFrontEnd::MeasureText(const std::string& text, int fontSize) const {
    return m_text.Measure(text, fontSize);
}

glm::vec2 SdlFrontEnd::MeasureWrappedText(const std::string& text, int fontSize, float wrapWidth) const {
    // Only the layout's size is read, so the colour does not matter. The wrap width is rounded
    // down, 200.7 to 200, so that text is not wrapped wider than asked.
    const TextLayout layout = m_text.Layout(text, Color{}, fontSize, static_cast<int>(std::floor(wrapWidth)));
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

}  // namespace engine::sdl
