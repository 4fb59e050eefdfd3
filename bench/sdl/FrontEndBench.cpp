// Cost of one battle-sized frame: the CPU scene transform alone, and a full
// Present on each renderer: SDL's software renderer (the fallback, on the
// dummy driver) and the OpenGL one (on the display; Mesa's llvmpipe under Xvfb).
#include "platform/sdl/SceneRasterizer.h"
#include "platform/sdl/SdlFrontEnd.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <string>

namespace {

using namespace engine;

MeshDraw Mesh(PrimitiveShape shape, glm::vec3 at, glm::vec3 scale, Color color) {
    MeshDraw mesh;
    mesh.shape = shape;
    mesh.model = glm::scale(glm::translate(glm::mat4{1.0f}, at), scale);
    mesh.color = color;
    return mesh;
}

// Six heroes of three primitives each on a floor with a dozen props, shots
// and blasts in flight, and a HUD.
RenderList BattleFrame() {
    RenderList list;
    list.hasCamera = true;
    list.camera.view =
        glm::lookAt(glm::vec3{0.0f, 7.0f, 9.0f}, glm::vec3{0.0f, 0.5f, 0.0f}, glm::vec3{0.0f, 1.0f, 0.0f});
    list.camera.projection = glm::perspective(glm::radians(50.0f), 16.0f / 9.0f, 0.1f, 100.0f);
    list.meshes.push_back(
        Mesh(PrimitiveShape::Plane, {0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.35f, 1.0f}));
    for (int i = 0; i < 6; ++i) {
        const float x = -4.0f + 1.6f * static_cast<float>(i % 3);
        const float z = i < 3 ? 1.5f : -1.5f;
        const float side = i < 3 ? 1.0f : -1.0f;
        list.meshes.push_back(
            Mesh(PrimitiveShape::Capsule, {side * x, 1.0f, z}, glm::vec3{0.8f}, {0.3f, 0.6f, 1.0f, 1.0f}));
        list.meshes.push_back(
            Mesh(PrimitiveShape::Sphere, {side * x, 2.2f, z}, glm::vec3{0.6f}, {1.0f, 0.8f, 0.6f, 1.0f}));
        list.meshes.push_back(
            Mesh(PrimitiveShape::Box, {side * x + 0.4f, 1.2f, z + 0.3f}, {0.2f, 0.2f, 0.8f}, {0.6f, 0.6f, 0.6f, 1.0f}));
    }
    for (int i = 0; i < 12; ++i) {
        list.meshes.push_back(Mesh(PrimitiveShape::Box, {-6.0f + static_cast<float>(i), 0.5f, -4.0f}, glm::vec3{0.8f},
                                   {0.5f, 0.4f, 0.3f, 1.0f}));
    }
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        list.meshes.push_back(Mesh(PrimitiveShape::Sphere, {-3.0f + 6.0f * t, 1.5f, 1.5f - 3.0f * t}, glm::vec3{0.25f},
                                   {1.0f, 0.9f, 0.3f, 1.0f}));
    }
    for (int i = 0; i < 2; ++i) {
        list.meshes.push_back(Mesh(PrimitiveShape::Sphere, {i == 0 ? 2.4f : -2.4f, 1.2f, i == 0 ? -1.5f : 1.5f},
                                   glm::vec3{1.6f}, {1.0f, 0.5f, 0.2f, 0.5f}));
    }
    for (int i = 0; i < 6; ++i) {
        UiDraw bar;
        bar.quad.rect = {20.0f + 200.0f * static_cast<float>(i), 20.0f, 180.0f, 16.0f};
        bar.quad.tint = {0.2f, 0.8f, 0.3f, 1.0f};
        bar.quad.fill = FillMethod::Horizontal;
        bar.quad.fillAmount = 0.7f;
        list.ui.push_back(bar);
        UiDraw label;
        label.kind = UiDraw::Kind::Text;
        label.text.rect = {20.0f + 200.0f * static_cast<float>(i), 40.0f, 180.0f, 30.0f};
        label.text.text = "Hero <color=#ffcc00>Lv 12</color>";
        label.text.fontSize = 18;
        list.ui.push_back(label);
        UiDraw skill;
        skill.quad.rect = {900.0f + 60.0f * static_cast<float>(i % 4), 620.0f, 56.0f, 56.0f};
        skill.quad.hasSprite = true;
        skill.quad.sprite.symbol = "*";
        list.ui.push_back(skill);
    }
    return list;
}

void BM_SceneTransform(benchmark::State& state) {
    const RenderList list = BattleFrame();
    engine::sdl::SceneRasterizer scene;
    std::vector<SDL_Vertex> vertices;
    for (auto _ : state) {
        scene.Build(list, {1280, 720}, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(vertices.size()) / 3.0;
}
BENCHMARK(BM_SceneTransform)->Unit(benchmark::kMicrosecond);

void PresentFrames(benchmark::State& state, engine::sdl::RendererChoice renderer) {
    if (renderer == engine::sdl::RendererChoice::Software) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    engine::sdl::SdlFrontEndOptions options;
    options.hidden = true;
    options.renderer = renderer;
    options.softwareRenderer = true;
    options.vsync = false;
    options.audio = false;
    auto frontEnd = engine::sdl::SdlFrontEnd::Create(options);
    const char* wanted = renderer == engine::sdl::RendererChoice::Gl ? "gl" : "software";
    if (!frontEnd || std::string(frontEnd->RendererName()) != wanted) {
        state.SkipWithError("no window for this renderer");
        return;
    }
    // Argument 1: a health bar moves every frame, so the HUD changes too.
    const bool changingHud = state.range(0) != 0;
    RenderList list = BattleFrame();
    int frame = 0;
    for (auto _ : state) {
        if (changingHud) {
            list.ui.front().quad.fillAmount = 0.5f + 0.001f * static_cast<float>(++frame % 400);
        }
        frontEnd->Poll();
        frontEnd->Present(list);
    }
}

void BM_PresentSoftware(benchmark::State& state) {
    PresentFrames(state, engine::sdl::RendererChoice::Software);
}
BENCHMARK(BM_PresentSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PresentGl(benchmark::State& state) {
    PresentFrames(state, engine::sdl::RendererChoice::Gl);
}
BENCHMARK(BM_PresentGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
