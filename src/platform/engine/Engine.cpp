/*
 * Builds and tears down an engine, runs its frames and tracks which engine is current on each
 * thread. RunFrame moves the clocks, then passes control through posted work, input, UI and the
 * scene's phases before the render list is built from what they left. RunFrame,
 * SetApplicationPaused and the destructor make their engine active before hooks run, since
 * Engine::Current reads a per-thread pointer. The clocks, the two input snapshots and the render
 * list carry state from one frame to the next.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Registry.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UiSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {
// Per thread: the engines alive on it in creation order, and the one whose
// frame or hook is running.
thread_local std::vector<Engine*> t_live;
thread_local Engine* t_active = nullptr;
constexpr int MaxFixedStepsPerFrame = 8;

// Null means no engine is active, and the newest live one on the thread becomes current, so t_live
// must be up to date before the call.
void SetActive(Engine* engine) {
    t_active = engine;
    if (engine != nullptr) {
        detail::t_currentEngine = engine;
    } else {
        detail::t_currentEngine = t_live.empty() ? nullptr : t_live.back();
    }
}
}  // namespace

Engine::Engine(std::unique_ptr<FrontEnd> frontEnd, EngineConfig config)
    : m_config(std::move(config)), m_frontEnd(std::move(frontEnd)) {
    t_live.push_back(this);
    SetActive(this);
    RegisterEngineTypes();
    if (m_config.contentRoot.empty()) {
        m_config.contentRoot = DefaultContentRoot();
    }
    m_dispatcher = std::make_shared<Dispatcher>();
    m_scene = std::make_unique<Scene>();
    m_resources = std::make_unique<Resources>(*m_scene, m_config.contentRoot);
    m_preferences = std::make_unique<PreferenceStore>(m_config.configDir.empty() ? std::filesystem::path()
                                                                                 : m_config.configDir / "prefs.json");
    m_ui = std::make_unique<UiSystem>(*m_frontEnd);
    m_screenSize = m_frontEnd->ScreenSize();
    m_input.screenSize = m_screenSize;
    m_previousInput = m_input;
}

Engine::~Engine() {
    // Its own hooks run with it as the current engine; afterwards the thread
    // goes back to the engine that was current, unless that was this one.
    Engine* const previous = t_active;
    SetActive(this);
    Quit();
    m_scene->Clear();
    m_resources.reset();
    // Must come before SetActive, which on null picks the back of t_live: that could still be this
    // dying engine. With A then B alive and B active, destroying B leaves A current.
    std::erase(t_live, this);
    SetActive(previous == this ? nullptr : previous);
}

std::optional<double> Engine::NextDeadline() const {
    const double next = m_scene->NextDeadline(m_time.gameTime, m_time.realTime, m_time.timeScale);
    if (next == std::numeric_limits<double>::infinity()) {
        return std::nullopt;
    }
    return next;
}

void Engine::MakeCurrent() {
    SetActive(this);
}

void Engine::RunFrame(float realDelta) {
    SetActive(this);
    TimeState& t = m_time;
    ++t.frameCount;
    // A negative delta counts as zero, so real time does not run back. At time scale 0.5, a
    // realDelta of 0.1 adds 0.05 to game time and 0.1 to real time.
    t.unscaledDeltaTime = std::max(0.0f, realDelta);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.gameTime += static_cast<double>(t.deltaTime);
    t.realTime += static_cast<double>(t.unscaledDeltaTime);

    m_dispatcher->Drain();
    if (m_frontEnd->GivesInput()) {
        PollInput();
    }
    m_ui->ProcessInput(m_input, m_previousInput);
    m_scene->RunStarts();

    t.fixedAccumulator += static_cast<double>(t.deltaTime);
    const double step = static_cast<double>(t.fixedDeltaTime);
    int steps = 0;
    t.inFixedStep = true;
    // The small tolerance still grants a step when rounding leaves the sum a hair short. From an
    // empty accumulator with a step of 0.02, a deltaTime of 0.05 runs two steps and carries about
    // 0.01 over; 0.5 runs eight, and the remaining 0.34 is dropped below.
    while (t.fixedAccumulator + 1e-9 >= step && steps < MaxFixedStepsPerFrame) {
        m_scene->RunFixedUpdates();
        t.fixedAccumulator -= step;
        ++steps;
    }
    t.inFixedStep = false;
    if (steps == MaxFixedStepsPerFrame) {
        t.fixedAccumulator = 0.0;  // far behind: drop the backlog rather than spiral
    }

    m_scene->RunUpdates();
    m_scene->RunCoroutines(t.frameCount, t.gameTime, t.realTime);
    m_scene->RunLateUpdates();
    m_scene->ProcessDestroys(t.gameTime);

    if (m_frontEnd->WantsRenderList()) {
        BuildRenderList();
    } else if (m_renderList.hasCamera || !m_renderList.meshes.empty() || !m_renderList.ui.empty()) {
        // A list left from when the front end wanted one is emptied once; later frames find it
        // empty and skip the reset.
        m_renderList = RenderList{};
    }
    m_frontEnd->Present(m_renderList);
}

void Engine::PollInput() {
    m_previousInput = m_input;
    m_input = m_frontEnd->Poll();
    if (m_input.screenSize.x <= 0 || m_input.screenSize.y <= 0) {
        m_input.screenSize = m_frontEnd->ScreenSize();
    }
    m_screenSize = m_input.screenSize;
    if (m_input.quitRequested) {
        m_quitRequested = true;
    }
    if (m_input.pauseChange != InputFrame::PauseChange::None) {
        SetApplicationPaused(m_input.pauseChange == InputFrame::PauseChange::Paused);
    }
}

void Engine::BuildRenderList() {
    const std::vector<UiDraw> lastUi = std::move(m_renderList.ui);  // what closing screens fade out from
    m_renderList = RenderList{};
    const glm::mat4 mirror = Camera::WorldMirror();
    Camera* camera = Camera::Rendering();
    if (camera != nullptr) {
        m_renderList.hasCamera = true;
        m_renderList.camera.view = camera->ViewMatrix() * mirror;
        m_renderList.camera.projection = camera->ProjectionMatrix(glm::vec2(m_screenSize));
        const Material* sky = camera->skybox ? camera->skybox.get() : m_sky.get();
        m_renderList.camera.clearColor = sky != nullptr ? sky->color : camera->backgroundColor;
        const glm::vec3 light = camera->lightDirection;
        m_renderList.camera.lightDirection = glm::vec3(-light.x, light.y, light.z);
    }
    for (MeshRenderer* mesh : m_scene->Registry().meshRenderers) {
        if (camera != nullptr && !camera->Draws(mesh->GetGameObject().Layer())) {
            continue;
        }
        // A reflection is its own inverse, so the mirror in the camera's view cancels the left one
        // here, leaving view × model × mirror: changing either side alone would break the match.
        m_renderList.meshes.push_back(MeshDraw{mesh->shape, mirror * mesh->GetTransform().LocalToWorldMatrix() * mirror,
                                               mesh->color, mesh->params, std::clamp(mesh->emission, 0.0f, 1.0f)});
    }
    m_ui->Build(*m_scene, glm::vec2(m_screenSize), m_renderList, lastUi, m_time.unscaledDeltaTime);
}

void Engine::SetApplicationPaused(bool paused) {
    SetActive(this);
    m_scene->BroadcastApplicationPause(paused);
}

void Engine::Quit() {
    if (m_quitDone) {
        return;
    }
    // Set before the broadcast, so a quit hook that calls Quit again returns at once, and the
    // destructor's call does nothing after an explicit one.
    m_quitDone = true;
    m_scene->BroadcastApplicationQuit();
    if (!m_config.configDir.empty()) {
        m_preferences->Save();
    }
}

// Needs a current engine on the calling thread. BuildRenderList uses this sky only where the
// camera has no skybox of its own.
std::shared_ptr<Material> RenderSettings::Skybox() {
    return Engine::Current()->Sky();
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) {
    Engine::Current()->SetSky(std::move(sky));
}

}  // namespace engine
