// What the OpenGL renderer adds to the scene (shadows, sky light, blending,
// smooth edges), that its UI is the software path's to the pixel, and that
// it gives way to the software renderer where no GL context can be made.
#include "TestWindow.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>

// Mesa's drivers are unloaded before exit and keep a few allocations the leak
// checker cannot trace to a library; binaries that opened a GL window skip it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker's own hook
extern "C" int __lsan_is_turned_off() {
    return engine::sdl::test::OpenedGlWindow ? 1 : 0;
}

namespace engine::sdl::test {
namespace {

constexpr int W = 200;
constexpr int H = 150;

MeshDraw Mesh(PrimitiveShape shape, glm::vec3 at, glm::vec3 scale, Color color) {
    MeshDraw mesh;
    mesh.shape = shape;
    mesh.model = glm::scale(glm::translate(glm::mat4{1.0f}, at), scale);
    mesh.color = color;
    return mesh;
}

RenderList SceneFrom(glm::vec3 eye, glm::vec3 target, std::vector<MeshDraw> meshes) {
    RenderList list;
    list.hasCamera = true;
    list.camera.view = glm::lookAt(eye, target, glm::vec3{0.0f, 1.0f, 0.0f});
    list.camera.projection =
        glm::perspective(glm::radians(60.0f), static_cast<float>(W) / static_cast<float>(H), 0.1f, 100.0f);
    list.camera.clearColor = Black;
    list.meshes = std::move(meshes);
    return list;
}

int Brightness(const Rgb& p) {
    return p.r + p.g + p.b;
}

TEST(GlRender, NoGlContextFallsBackToTheSoftwareRenderer) {
    auto window = OpenTestWindow(W, H);  // the dummy driver has no OpenGL
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->RendererName(), "software");
}

// Where the world point `p` lands in the window.
glm::ivec2 PixelOf(const RenderList& list, glm::vec3 p) {
    const glm::vec4 clip = list.camera.projection * list.camera.view * glm::vec4{p, 1.0f};
    const glm::vec2 ndc = glm::vec2{clip} / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(W)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(H))};
}

TEST(GlRender, ShapesCastShadowsOnTheFloor) {
    auto window = OpenGlTestWindow(W, H);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    // A ball above a floor, lit from up and to the right: its shadow falls
    // 1.5 to the left of the point below it. The same spot mirrored to the
    // right is open floor under the same light.
    RenderList list = SceneFrom({0.0f, 8.0f, 6.0f}, {0.0f, 0.0f, 0.0f},
                                {Mesh(PrimitiveShape::Plane, {0.0f, 0.0f, 0.0f}, glm::vec3{1.0f}, {0.8f, 0.8f, 0.8f}),
                                 Mesh(PrimitiveShape::Sphere, {0.0f, 1.5f, 0.0f}, glm::vec3{1.5f}, Red)});
    list.camera.lightDirection = {1.0f, 1.0f, 0.0f};
    window->Present(list);
    const FrameImage image = window->CaptureFrame();
    const glm::ivec2 shadow = PixelOf(list, {-1.5f, 0.0f, 0.0f});
    const glm::ivec2 open = PixelOf(list, {1.5f, 0.0f, 0.0f});
    const Rgb inShadow = PixelAt(image, shadow.x, shadow.y);
    const Rgb inLight = PixelAt(image, open.x, open.y);
    EXPECT_LT(Brightness(inShadow), Brightness(inLight) * 3 / 5);
    EXPECT_GT(Brightness(inShadow), 30) << "the sky still lights the shadow";
}

TEST(GlRender, TheSkyColourLightsWhatTheKeyLightMisses) {
    auto window = OpenGlTestWindow(W, H);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    // A white ball lit from behind: its side facing the camera shows only the sky's light.
    struct Sky {
        Color color;
        bool redder;
    };
    for (const Sky sky : {Sky{{0.6f, 0.1f, 0.1f, 1.0f}, true}, Sky{{0.1f, 0.1f, 0.6f, 1.0f}, false}}) {
        RenderList list =
            SceneFrom({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f},
                      {Mesh(PrimitiveShape::Sphere, {0.0f, 0.0f, 0.0f}, glm::vec3{2.0f}, {1.0f, 1.0f, 1.0f})});
        list.camera.clearColor = sky.color;
        list.camera.lightDirection = {0.0f, 0.0f, -1.0f};
        window->Present(list);
        const Rgb centre = PixelAt(window->CaptureFrame(), W / 2, H / 2);
        EXPECT_GT(Brightness(centre), 60) << "unlit faces are not black";
        EXPECT_LT(Brightness(centre), 500) << "nor fully lit";
        EXPECT_EQ(centre.r > centre.b, sky.redder);
    }
}

TEST(GlRender, SeeThroughShapesBlendOverWhatIsBehindInAnyOrder) {
    auto window = OpenGlTestWindow(W, H);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    const MeshDraw glass = Mesh(PrimitiveShape::Box, {0.0f, 0.0f, 1.0f}, glm::vec3{1.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
    const MeshDraw wall = Mesh(PrimitiveShape::Box, {0.0f, 0.0f, -1.0f}, glm::vec3{3.0f}, Blue);
    Rgb seen[2]{};
    int i = 0;
    for (const std::vector<MeshDraw>& order : {std::vector{glass, wall}, std::vector{wall, glass}}) {
        RenderList list = SceneFrom({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, order);
        list.camera.lightDirection = {0.0f, 0.0f, 1.0f};
        window->Present(list);
        seen[i++] = PixelAt(window->CaptureFrame(), W / 2, H / 2);
    }
    EXPECT_GT(seen[0].r, 100);
    EXPECT_GT(seen[0].b, 100);
    EXPECT_EQ(seen[0].r, seen[1].r);
    EXPECT_EQ(seen[0].b, seen[1].b);
}

TEST(GlRender, EdgesAreSmoothedByMultisampling) {
    auto window = OpenGlTestWindow(W, H);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    // A white box turned about the view axis: its slanted edges cross pixels part way.
    MeshDraw box = Mesh(PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, glm::vec3{2.0f}, {1.0f, 1.0f, 1.0f});
    box.model = glm::rotate(box.model, glm::radians(20.0f), glm::vec3{0.0f, 0.0f, 1.0f});
    RenderList list = SceneFrom({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {box});
    list.camera.lightDirection = {0.0f, 0.0f, 1.0f};
    window->Present(list);
    const FrameImage image = window->CaptureFrame();
    int partial = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int g = PixelAt(image, x, y).g;
            partial += g > 40 && g < 200 ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 40);
}

// A HUD with every kind of UI draw, half-transparent parts included, over a
// coloured sky so the layer's blending onto the scene shows.
RenderList Hud() {
    std::vector<UiDraw> draws;
    draws.push_back(QuadDraw({10.0f, 10.0f, 120.0f, 40.0f}, {0.2f, 0.3f, 0.4f, 0.6f}));
    draws.push_back(TextDraw({14.0f, 14.0f, 180.0f, 40.0f}, "Hero <color=#ffcc00>Lv 12</color>", 18));
    UiDraw bar = QuadDraw({10.0f, 60.0f, 150.0f, 12.0f}, {0.2f, 0.8f, 0.3f, 1.0f});
    bar.quad.fill = FillMethod::Horizontal;
    bar.quad.fillAmount = 0.7f;
    draws.push_back(bar);
    UiDraw skill = QuadDraw({20.0f, 80.0f, 56.0f, 56.0f}, {1.0f, 1.0f, 1.0f, 0.8f});
    skill.quad.hasSprite = true;
    skill.quad.sprite.symbol = "*";
    skill.quad.fill = FillMethod::Radial;
    skill.quad.fillAmount = 0.6f;
    draws.push_back(skill);
    UiDraw clipped = TextDraw({90.0f, 80.0f, 200.0f, 40.0f}, "clipped text", 20);
    clipped.clip = {90.0f, 80.0f, 60.0f, 30.0f};
    draws.push_back(clipped);
    RenderList list = UiOnly(std::move(draws));
    list.camera.clearColor = {0.35f, 0.2f, 0.45f, 1.0f};
    return list;
}

TEST(GlRender, TheUiIsTheSoftwarePathsToThePixel) {
    const RenderList hud = Hud();
    FrameImage software;
    {
        auto window = OpenTestWindow(W, H);
        ASSERT_NE(window, nullptr);
        window->Present(hud);
        software = window->CaptureFrame();
    }
    auto window = OpenGlTestWindow(W, H);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    window->Present(hud);
    const FrameImage gl = window->CaptureFrame();
    ASSERT_EQ(gl.width, software.width);
    ASSERT_EQ(gl.height, software.height);
    int worst = 0;
    int differing = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Rgb a = PixelAt(gl, x, y);
            const Rgb b = PixelAt(software, x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            differing += d > 0 ? 1 : 0;
        }
    }
    // Blending onto a layer first rounds once more than blending in place.
    EXPECT_LE(worst, 2) << differing << " pixels differ";
}

TEST(GlRender, TheUiLayerFollowsEveryChangeOfTheUi) {
    auto window = OpenGlTestWindow(W, H);
    if (window == nullptr) {
        GTEST_SKIP() << "no display";
    }
    const UiDraw panel = QuadDraw({10.0f, 10.0f, 40.0f, 40.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
    RenderList list = UiOnly({panel});
    window->Present(list);
    const Rgb overBlack = PixelAt(window->CaptureFrame(), 30, 30);
    // The same UI over another sky: the kept layer blends over the new scene.
    list.camera.clearColor = Blue;
    window->Present(list);
    const Rgb overBlue = PixelAt(window->CaptureFrame(), 30, 30);
    EXPECT_NEAR(overBlue.r, overBlack.r, 1);
    EXPECT_GT(overBlue.b, 100);
    // A moved panel leaves its old place and shows at the new one.
    list.ui[0].quad.rect.x = 120.0f;
    window->Present(list);
    const FrameImage moved = window->CaptureFrame();
    EXPECT_LT(PixelAt(moved, 30, 30).r, 10);
    EXPECT_NEAR(PixelAt(moved, 140, 30).r, overBlack.r, 1);
    // A changed text is painted anew too.
    list.ui = {TextDraw({10.0f, 60.0f, 180.0f, 40.0f}, "A")};
    window->Present(list);
    const FrameImage first = window->CaptureFrame();
    list.ui[0].text.text = "W";
    window->Present(list);
    EXPECT_NE(window->CaptureFrame().pixels, first.pixels);
}

}  // namespace
}  // namespace engine::sdl::test
