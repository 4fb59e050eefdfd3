/*
 * Renders small 3D scenes in a hidden window on the software and the OpenGL renderer and checks
 * pixels of the captured frame. CameraAt and Mesh build the inputs, a RenderList carries them to
 * Present, and CaptureFrame returns the picture that DominantAt sorts into a colour class.
 * Table-driven tests pass DepthCase rows to ExpectEach, while the others fill a list themselves.
 * Probe positions follow from the camera's projection, so window size, field of view and probes
 * must change together.
 */
#include "TestWindow.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::sdl::test {
namespace {

// Must equal the size the fixture opens its windows with, since the aspect ratio and the probes
// are worked out from these.
constexpr int W = 200;
constexpr int H = 150;

// The up vector is +y, so the eye must not be straight above or below the target; lookAt would
// then have no sideways axis.
CameraView CameraAt(glm::vec3 eye, glm::vec3 target) {
    CameraView camera;
    camera.view = glm::lookAt(eye, target, glm::vec3{0.0f, 1.0f, 0.0f});
    camera.projection =
        glm::perspective(glm::radians(60.0f), static_cast<float>(W) / static_cast<float>(H), 0.1f, 100.0f);
    camera.clearColor = Black;
    camera.lightDirection = eye - target;  // faces towards the camera are fully lit
    return camera;
}

MeshDraw Mesh(PrimitiveShape shape, glm::vec3 at, glm::vec3 scale, Color color) {
    MeshDraw mesh;
    mesh.shape = shape;
    // The scale applies to the shape first and the move second, so the position stays in world
    // units.
    mesh.model = glm::scale(glm::translate(glm::mat4{1.0f}, at), scale);
    mesh.color = color;
    return mesh;
}

enum class Dominant { Red, Green, Blue, Clear };

Dominant DominantAt(const FrameImage& image, int x, int y) {
    const Rgb p = PixelAt(image, x, y);
    // Tested first, because a nearly black pixel can still have one channel slightly above the
    // others.
    if (p.r < 20 && p.g < 20 && p.b < 20) {
        return Dominant::Clear;
    }
    if (p.r > p.g && p.r > p.b) {
        return Dominant::Red;
    }
    return p.g > p.b ? Dominant::Green : Dominant::Blue;
}

struct DepthCase {
    const char* name;
    CameraView camera;
    std::vector<MeshDraw> meshes;
    glm::ivec2 probe;
    Dominant expected;
};

// The scene's basic promises hold on both renderers.
class SceneRender : public BothRenderers {
protected:
    // Draws each case's meshes alone and checks the colour at its probe.
    void ExpectEach(const std::vector<DepthCase>& cases) {
        for (const DepthCase& c : cases) {
            RenderList list;
            list.hasCamera = true;
            list.camera = c.camera;
            list.meshes = c.meshes;
            window->Present(list);
            EXPECT_EQ(DominantAt(window->CaptureFrame(), c.probe.x, c.probe.y), c.expected) << c.name;
        }
    }
};
INSTANTIATE_TEST_SUITE_P(BothRenderers, SceneRender, testing::Values(RendererChoice::Software, RendererChoice::Gl),
                         RendererLabel);

TEST_P(SceneRender, NearerSurfaceWinsWhateverTheListOrder) {
    const CameraView front = CameraAt({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    const MeshDraw nearBox = Mesh(PrimitiveShape::Box, {0.0f, 0.0f, 1.0f}, glm::vec3{1.2f}, Red);
    const MeshDraw farSphere = Mesh(PrimitiveShape::Sphere, {0.0f, 0.0f, -1.0f}, glm::vec3{3.0f}, Blue);
    const CameraView above = CameraAt({0.0f, 6.0f, 6.0f}, {0.0f, 1.0f, 0.0f});
    const MeshDraw floor = Mesh(PrimitiveShape::Plane, {0.0f, 0.0f, 0.0f}, glm::vec3{1.0f}, Green);
    const MeshDraw hero = Mesh(PrimitiveShape::Capsule, {0.0f, 1.0f, 0.0f}, glm::vec3{1.0f}, Red);
    // The first two rows hold the same meshes in opposite orders, so painting by list order would
    // fail one of them. The box's front face is 3.4 from the eye and its half width of 0.6
    // projects to about 23 pixels (0.6 / 3.4 * 130), so the probe 26 pixels right of centre just
    // misses it and lands on the sphere.
    const std::vector<DepthCase> cases{
        {"box listed first", front, {nearBox, farSphere}, {W / 2, H / 2}, Dominant::Red},
        {"box listed last", front, {farSphere, nearBox}, {W / 2, H / 2}, Dominant::Red},
        {"sphere around the box", front, {nearBox, farSphere}, {W / 2 + 26, H / 2}, Dominant::Blue},
        {"capsule standing on a floor", above, {hero, floor}, {W / 2, H / 2}, Dominant::Red},
        {"floor around the capsule", above, {hero, floor}, {W / 2 + 60, H / 2}, Dominant::Green},
    };
    ExpectEach(cases);
}

TEST_P(SceneRender, GeneratedShapesShowTheirOwnSilhouettes) {
    // Shapes of size 3 seen from 12 away: about 11 pixels per unit.
    const CameraView front = CameraAt({0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 0.0f});
    auto shaped = [](PrimitiveShape shape, ShapeParams params, glm::vec3 turn = glm::vec3{0.0f}) {
        MeshDraw mesh = Mesh(shape, {0.0f, 0.0f, 0.0f}, glm::vec3{3.0f}, Red);
        mesh.model = glm::rotate(mesh.model, turn.x, glm::vec3{1.0f, 0.0f, 0.0f});
        mesh.params = params;
        return mesh;
    };
    // Turns world units at the origin's depth into a pixel, flipping y because rows count
    // downwards: (1.45, 1.45) gives 15 whole pixels each way, so (115, 60).
    auto pixel = [](float x, float y) {
        return glm::ivec2{W / 2 + static_cast<int>(x * 10.8f), H / 2 - static_cast<int>(y * 10.8f)};
    };
    const ShapeParams rounded{.roundness = 0.4f};
    // A quarter turn about x points the torus's axis at the camera, so the view goes through the
    // hole.
    const glm::vec3 facing{glm::radians(90.0f), 0.0f, 0.0f};
    const std::vector<DepthCase> cases{
        {"a box fills its corner", front, {shaped(PrimitiveShape::Box, {})}, pixel(1.45f, 1.45f), Dominant::Red},
        {"a rounded box leaves it",
         front,
         {shaped(PrimitiveShape::RoundedBox, rounded)},
         pixel(1.45f, 1.45f),
         Dominant::Clear},
        {"a rounded box is full inside",
         front,
         {shaped(PrimitiveShape::RoundedBox, rounded)},
         pixel(1.0f, 1.0f),
         Dominant::Red},
        {"a cone narrows to its tip", front, {shaped(PrimitiveShape::Cone, {})}, pixel(1.1f, 1.1f), Dominant::Clear},
        {"a cone is wide at its base", front, {shaped(PrimitiveShape::Cone, {})}, pixel(0.9f, -1.2f), Dominant::Red},
        {"a torus has a hole", front, {shaped(PrimitiveShape::Torus, {}, facing)}, pixel(0.0f, 0.0f), Dominant::Clear},
        {"around its ring", front, {shaped(PrimitiveShape::Torus, {}, facing)}, pixel(1.1f, 0.0f), Dominant::Red},
    };
    ExpectEach(cases);
}

TEST_P(SceneRender, LitFrontFacesShowTheirFullColour) {
    // Catches inverted culling: back faces would be lit from behind, i.e. ambient only.
    // (The GL path adds a white highlight where the face mirrors the light.)
    RenderList list;
    list.hasCamera = true;
    list.camera = CameraAt({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    list.meshes = {Mesh(PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, glm::vec3{1.5f}, Red)};
    window->Present(list);
    const Rgb centre = PixelAt(window->CaptureFrame(), W / 2, H / 2);
    EXPECT_GT(centre.r, 240);
    // The gap is only 100 because a white highlight raises green and blue as well.
    EXPECT_GT(centre.r - std::max(centre.g, centre.b), 100);
}

// A glowing shape (a star, an exhaust) shows its own colour with the light
// behind it, where the same shape unlit by the key turns dark.
TEST_P(SceneRender, GlowingShapesShowTheirOwnColourWhateverTheLight) {
    RenderList list;
    list.hasCamera = true;
    list.camera = CameraAt({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    list.camera.lightDirection = {0.0f, 0.0f, -1.0f};  // from behind the shapes
    const Color orange{0.8f, 0.4f, 0.2f, 1.0f};
    // Each box's front face reaches from about 14 to 60 pixels from the centre, so the probes 50
    // pixels out fall on one box each.
    MeshDraw glowing = Mesh(PrimitiveShape::Box, {-1.2f, 0.0f, 0.0f}, glm::vec3{1.5f}, orange);
    glowing.emission = 1.0f;
    list.meshes = {glowing, Mesh(PrimitiveShape::Box, {1.2f, 0.0f, 0.0f}, glm::vec3{1.5f}, orange)};
    window->Present(list);
    const FrameImage frame = window->CaptureFrame();
    const Rgb shown = PixelAt(frame, W / 2 - 50, H / 2);
    // The colour times 255, with no shading: 0.8 gives 204, 0.4 gives 102 and 0.2 gives 51.
    EXPECT_NEAR(shown.r, 204, 3);
    EXPECT_NEAR(shown.g, 102, 3);
    EXPECT_NEAR(shown.b, 51, 3);
    EXPECT_LT(PixelAt(frame, W / 2 + 50, H / 2).r, 204 - 60);
}

TEST_P(SceneRender, ShapeReachingBehindTheCameraIsClippedNotSmeared) {
    RenderList list;
    list.hasCamera = true;
    list.camera = CameraAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    // A long beam on the left, from far ahead to far behind the camera.
    list.meshes = {Mesh(PrimitiveShape::Box, {-1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 20.0f}, Red)};
    window->Present(list);
    const FrameImage image = window->CaptureFrame();
    // The box spans z from -10 to 10 with the eye at 0, and x from -2 to -1. Corners behind the
    // eye, if projected without clipping, would land mirrored on the right half, so a single lit
    // pixel there fails the test.
    int leftLit = 0;
    int rightLit = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (DominantAt(image, x, y) != Dominant::Clear) {
                (x < W / 2 ? leftLit : rightLit) += 1;
            }
        }
    }
    EXPECT_GT(leftLit, 500);
    EXPECT_EQ(rightLit, 0);
}

TEST_P(SceneRender, ClearsWithTheCameraColour) {
    RenderList list;
    list.hasCamera = true;
    list.camera.clearColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    window->Present(list);
    // Nothing is drawn, so this pixel can only hold the clear colour.
    const Rgb p = PixelAt(window->CaptureFrame(), 3, 3);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.r, 0);
}

}  // namespace
}  // namespace engine::sdl::test
