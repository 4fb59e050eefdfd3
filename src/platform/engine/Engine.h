#pragma once
// The running engine: one context object owning the scene, time, input,
// resources, preferences, audio state, the UI event system, the main-thread
// dispatcher and the front end. Game code reaches the running one through
// static accessors (`Time::DeltaTime()`, `Input::GetPointerDown()`,
// `Physics::Raycast(...)`, `Resources::LoadAll<T>(...)`, `PlayerPrefs::GetInt(...)`).
//
// Frame order (`RunFrame`):
//   1. time advances (sampled once for the whole frame)
//   2. work posted to the dispatcher runs
//   3. input is polled from the front end
//   4. UI events: presses, clicks, drags, typing, against the layout the player saw
//   5. Start of components that became active
//   6. FixedUpdate steps (fixed clock, 0.02 s by default)
//   7. Update
//   8. timed sequences resume (NextFrame, WaitForSeconds, WaitUntil, ...)
//   9. LateUpdate
//  10. end-of-frame destruction (OnDisable, OnDestroy), delayed ones included
//  11. UI layout, the RenderList is built and presented

#include "platform/engine/ContextSlots.h"
#include "platform/engine/FrontEnd.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Scene;
class Resources;
class PreferenceStore;
class Dispatcher;
class UiSystem;
class Material;
class Engine;

namespace detail {
// This thread's current engine (see Engine::Current), kept up to date by the
// engines on it; read inline, as game code asks for it at every turn.
inline thread_local Engine* t_currentEngine = nullptr;
}  // namespace detail

struct TimeState {
    std::uint64_t frameCount = 0;
    double gameTime = 0.0;  // scaled, seconds since start
    double realTime = 0.0;  // unscaled
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

struct AudioState {
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::string music;  // the clip looping on the music channel; empty: none
    bool paused = false;
};

struct EngineConfig {
    // Folder that "Prefabs/..." resource paths map to.
    std::filesystem::path contentRoot;
    // Where preferences (and later the embedded database) are written.
    std::filesystem::path dataDir;
    std::filesystem::path configDir;
};

class Engine {
public:
    Engine(std::unique_ptr<FrontEnd> frontEnd, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine of this thread: the one whose frame or hook is
    // running, otherwise the most recently created one still alive on this
    // thread. Engines on other threads are never seen.
    static Engine* Current() { return detail::t_currentEngine; }

    // Makes this engine the current one of the calling thread (as running a
    // frame does), for an engine used from another thread than its maker.
    void MakeCurrent();

    // Runs one frame; `realDelta` is the real time since the last frame, taken
    // from the caller's clock. Game time advances by realDelta × time scale.
    void RunFrame(float realDelta);

    // The game time of the earliest pending deadline: the end of a timed
    // wait of any sequence (game-time waits, real-time waits at the current
    // time scale, the end a frame-by-frame move named), or a delayed
    // destruction. None when nothing waits for time. A runner that steps
    // its frames onto these ends every wait at its own time, whatever its
    // frame step.
    std::optional<double> NextDeadline() const;

    // Calls OnApplicationPause on every active component.
    void SetApplicationPaused(bool paused);
    // Calls OnApplicationQuit and saves the preferences. Also run by the destructor.
    void Quit();
    bool QuitRequested() const { return m_quitRequested; }
    void RequestQuit() { m_quitRequested = true; }

    // The state the layers above keep per engine (see ContextSlots).
    ContextSlots& Slots() { return m_slots; }
    Scene& GetScene() { return *m_scene; }
    TimeState& GetTime() { return m_time; }
    const TimeState& GetTime() const { return m_time; }
    const InputFrame& GetInput() const { return m_input; }
    const InputFrame& GetPreviousInput() const { return m_previousInput; }
    Resources& GetResources() { return *m_resources; }
    PreferenceStore& GetPreferences() { return *m_preferences; }
    const std::shared_ptr<Dispatcher>& GetDispatcher() const { return m_dispatcher; }
    UiSystem& GetUi() { return *m_ui; }
    AudioState& GetAudio() { return m_audio; }
    FrontEnd& GetFrontEnd() { return *m_frontEnd; }
    const EngineConfig& Config() const { return m_config; }
    glm::ivec2 ScreenSize() const { return m_screenSize; }
    const RenderList& LastRenderList() const { return m_renderList; }
    const std::shared_ptr<Material>& Sky() const { return m_sky; }
    void SetSky(std::shared_ptr<Material> sky) { m_sky = std::move(sky); }

private:
    // Takes this frame's input from the front end (step 3 above).
    void PollInput();
    void BuildRenderList();

    // First, so it outlives everything whose destruction may still read it.
    ContextSlots m_slots;
    EngineConfig m_config;
    std::unique_ptr<FrontEnd> m_frontEnd;
    std::shared_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<UiSystem> m_ui;
    std::shared_ptr<Material> m_sky;
    TimeState m_time;
    AudioState m_audio;
    InputFrame m_input;
    InputFrame m_previousInput;
    glm::ivec2 m_screenSize{1280, 720};
    RenderList m_renderList;
    bool m_quitRequested = false;
    bool m_quitDone = false;
};

// The slot of type T of this thread's running engine, or of the thread's
// fallback slots when no engine runs on it.
template <class T>
T& ContextSlot() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->Slots().Get<T>() : ContextSlots::ThreadFallback().Get<T>();
}

}  // namespace engine
