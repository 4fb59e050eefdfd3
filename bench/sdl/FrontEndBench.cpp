// Cost of one battle-sized frame: the CPU scene transform alone, and a full
// Present on each renderer: SDL's software renderer (the fallback, on the
// dummy driver) and the OpenGL one (on the display; Mesa's llvmpipe under Xvfb).
#include "platform/sdl/SceneRasterizer.h"
#include "platform/sdl/SdlFrontEnd.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace engine;

// The scale is applied to the shape first and the translation second, so `at` stays in world units
// whatever the scale is.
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
    // The 16:9 aspect matches the 1280 by 720 target that BM_SceneTransform builds for; changing
    // only one of them would stretch the picture.
    list.camera.projection = glm::perspective(glm::radians(50.0f), 16.0f / 9.0f, 0.1f, 100.0f);
    list.meshes.push_back(
        Mesh(PrimitiveShape::Plane, {0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.35f, 1.0f}));
    // Two facing rows of three. The first row stands at x = -4, -2.4 and -0.8 with z = 1.5; `side`
    // mirrors x for the second, giving 4, 2.4 and 0.8 at z = -1.5. AddEffects repeats some of
    // these positions as literals, so move them together.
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
    // t takes 0, 0.25, 0.5 and 0.75, so the shots string out from x = -3, z = 1.5 to x = 1.5, z =
    // -0.75, partway across to the other row.
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        list.meshes.push_back(Mesh(PrimitiveShape::Sphere, {-3.0f + 6.0f * t, 1.5f, 1.5f - 3.0f * t}, glm::vec3{0.25f},
                                   {1.0f, 0.9f, 0.3f, 1.0f}));
    }
    // Half transparent spheres around the middle figure of each row, so the frame also has
    // blending over solid shapes.
    for (int i = 0; i < 2; ++i) {
        list.meshes.push_back(Mesh(PrimitiveShape::Sphere, {i == 0 ? 2.4f : -2.4f, 1.2f, i == 0 ? -1.5f : 1.5f},
                                   glm::vec3{1.6f}, {1.0f, 0.5f, 0.2f, 0.5f}));
    }
    // The first bar has to stay the first UI entry, because PresentFrames animates the HUD through
    // list.ui.front().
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
        // The column wraps after four, so entries 4 and 5 land exactly on 0 and 1 and are drawn
        // over them.
        skill.quad.rect = {900.0f + 60.0f * static_cast<float>(i % 4), 620.0f, 56.0f, 56.0f};
        skill.quad.hasSprite = true;
        skill.quad.sprite.symbol = "*";
        list.ui.push_back(skill);
    }
    return list;
}

// The battle's effects on top: the acting combatant's ring and glow, the
// target's chevron, two hit bursts, a critical, a death burst with smoke, two
// shots with trails and muzzle flashes, and two auras, every particle a
// small box (as the game's particles are), most of them half transparent (about 180 shapes).
void AddEffects(RenderList& list) {
    // The angle is i / segments of a full turn and never reaches the full turn itself, so no box
    // doubles the first one; 16 segments are 22.5 degrees apart.
    const auto ring = [&](glm::vec3 at, int segments, float radius, Color color) {
        for (int i = 0; i < segments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            list.meshes.push_back(Mesh(PrimitiveShape::Box,
                                       at + glm::vec3{radius * std::cos(a), 0.02f, radius * std::sin(a)},
                                       {0.15f, 0.03f, 0.15f}, color));
        }
    };
    // Particles scattered on a shell, fading with their index as they age.
    const auto burst = [&](glm::vec3 at, int count, float spread, float size, Color color) {
        // Heights are taken at the middle of equal slices, so none falls on a pole: with count 13,
        // h runs from about 0.92 down to -0.92. Turning by the golden angle each step keeps
        // neighbours from lining up.
        for (int i = 0; i < count; ++i) {
            const float a = 2.3999632f * static_cast<float>(i);  // golden angle
            const float h = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            // r is the radius of the unit sphere's circle at height h; the clamp keeps rounding
            // from handing sqrt a negative number, which would give NaN.
            const float r = std::sqrt(std::max(0.0f, 1.0f - h * h));
            Color c = color;
            // This replaces the alpha passed in `color`. The first particle is opaque and the rest
            // approach 0.2; the last of 13 gets about 0.26.
            c.a = 1.0f - 0.8f * static_cast<float>(i) / static_cast<float>(count);
            list.meshes.push_back(Mesh(
                PrimitiveShape::Box, at + spread * glm::vec3{r * std::cos(a), h, r * std::sin(a)}, glm::vec3{size}, c));
        }
    };
    ring({-4.0f, 0.0f, 1.5f}, 16, 0.8f, {1.0f, 0.82f, 0.29f, 1.0f});
    // A sphere squashed to 0.01 in height serves as a flat, see-through disc just above the floor.
    list.meshes.push_back(
        Mesh(PrimitiveShape::Sphere, {-4.0f, 0.02f, 1.5f}, {1.45f, 0.01f, 1.45f}, {1.0f, 0.82f, 0.29f, 0.35f}));
    for (int i = 0; i < 4; ++i) {
        list.meshes.push_back(Mesh(PrimitiveShape::Box, {3.9f + 0.2f * static_cast<float>(i), 3.1f, -1.5f},
                                   {0.12f, 0.38f, 0.08f}, {1.0f, 0.3f, 0.24f, 1.0f}));
    }
    burst({2.4f, 1.1f, -1.5f}, 13, 0.6f, 0.16f, {1.0f, 0.95f, 0.8f, 1.0f});
    burst({-2.4f, 1.1f, 1.5f}, 13, 0.6f, 0.16f, {1.0f, 0.95f, 0.8f, 1.0f});
    burst({4.0f, 1.1f, -1.5f}, 35, 1.2f, 0.2f, {1.0f, 0.5f, 0.2f, 1.0f});
    burst({0.8f, 0.8f, -1.5f}, 36, 1.0f, 0.22f, {0.5f, 0.5f, 0.55f, 1.0f});
    for (int shot = 0; shot < 2; ++shot) {
        const glm::vec3 from{shot == 0 ? -2.0f : 2.0f, 1.5f, shot == 0 ? 1.5f : -1.5f};
        const glm::vec3 step{shot == 0 ? 0.12f : -0.12f, 0.0f, shot == 0 ? -0.1f : 0.1f};
        // Each trail box is smaller than the one before, from 0.2 down to 0.068 at i = 11. A count
        // of 17 or more would make the size negative.
        for (int i = 0; i < 12; ++i) {
            list.meshes.push_back(Mesh(PrimitiveShape::Box, from + step * static_cast<float>(i),
                                       glm::vec3{0.2f - 0.012f * static_cast<float>(i)}, {0.3f, 0.9f, 1.0f, 0.7f}));
        }
        burst(from, 7, 0.3f, 0.1f, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    burst({-4.0f, 1.2f, -1.5f}, 14, 0.7f, 0.2f, {1.0f, 0.9f, 0.5f, 1.0f});
    burst({4.0f, 1.2f, 1.5f}, 14, 0.7f, 0.2f, {0.8f, 0.6f, 1.0f, 1.0f});
}

void BM_SceneTransform(benchmark::State& state) {
    const RenderList list = BattleFrame();
    engine::sdl::SceneRasterizer scene;
    // Kept outside the loop so that its storage can be reused from one iteration to the next.
    std::vector<SDL_Vertex> vertices;
    for (auto _ : state) {
        scene.Build(list, {1280, 720}, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    // The vertices form a plain list with three for each triangle, hence the division.
    state.counters["triangles"] = static_cast<double>(vertices.size()) / 3.0;
}
BENCHMARK(BM_SceneTransform)->Unit(benchmark::kMicrosecond);

// Shared body of both Present benchmarks. The driver variable must be set before Create, since SDL
// reads it when video starts. The benchmarks share one process, so the other branch has to clear
// the "dummy" left by an earlier software run.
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
    // With vsync on, Present could wait for the display and the timing would show the refresh rate
    // instead of the drawing cost.
    options.vsync = false;
    options.audio = false;
    auto frontEnd = engine::sdl::SdlFrontEnd::Create(options);
    const char* wanted = renderer == engine::sdl::RendererChoice::Gl ? "gl" : "software";
    // The name is compared as well as the pointer, so a front end that came up with another
    // renderer is reported as an error and not timed under the wrong label.
    if (!frontEnd || std::string(frontEnd->RendererName()) != wanted) {
        state.SkipWithError("no window for this renderer");
        return;
    }
    // First argument 1: a health bar moves every frame, so the HUD changes
    // too; second argument 1: the battle's effects are in the frame.
    const bool changingHud = state.range(0) != 0;
    RenderList list = BattleFrame();
    if (state.range(1) != 0) {
        AddEffects(list);
    }
    // 37 shapes for the plain battle and 221 with the effects, which add 184.
    state.counters["shapes"] = static_cast<double>(list.meshes.size());
    int frame = 0;
    for (auto _ : state) {
        if (changingHud) {
            // The fill steps from 0.501 to 0.899, then wraps to 0.5 on every 400th frame, so two
            // successive frames never show the same bar.
            list.ui.front().quad.fillAmount = 0.5f + 0.001f * static_cast<float>(++frame % 400);
        }
        frontEnd->Poll();
        frontEnd->Present(list);
    }
}

void BM_PresentSoftware(benchmark::State& state) {
    PresentFrames(state, engine::sdl::RendererChoice::Software);
}
// The pairs are {changing HUD, effects}; all four combinations run, so the cost of each can be
// read separately.
BENCHMARK(BM_PresentSoftware)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_PresentGl(benchmark::State& state) {
    PresentFrames(state, engine::sdl::RendererChoice::Gl);
}
BENCHMARK(BM_PresentGl)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
