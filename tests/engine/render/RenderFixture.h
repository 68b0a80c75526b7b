/*
 * Gives the render tests a world, an offscreen window and a camera whose output can be compared
 * pixel by pixel. SetUp opens the window and strips the camera down to a plain background; tests
 * then add boxes and call Frame, which updates, draws and reads the image back. Everything hangs
 * on the one world, so objects added in a test stay for its later frames.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine::testing {

// A world with a hidden offscreen window and a camera at the origin looking along +z, on a
// plain background (no sky, no fog), so pixels can be checked exactly.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    // Pure blue: a red or green box differs from it by a full step in two channels.
    const Vec4 kBackground{0.0f, 0.0f, 1.0f, 1.0f};

    void SetUp() override {
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        settings.vsync = false;
        // The window comes first because drawing and reading pixels need its context.
        window.Open(settings);
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->sky = false;
        camera->fog = false;
        camera->backgroundColor = kBackground;
        camera->farClip = 100.0f;
    }

    // An unlit box of one colour at position.
    MeshRenderer& AddBox(const Vec3& position, const Vec4& color, const Vec3& size = kVecOne) {
        Material material;
        // Unlit keeps the pixel equal to the given colour whatever the lights and the ambient are.
        // Tests of lighting change the shading on the returned component.
        material.shading = Shading::Unlit;
        material.color = color;
        auto& object = world.CreateObject("Box");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(Mesh::Box(size), material);
    }

    // Runs one frame and reads it back.
    Image Frame(double dt = 1.0 / 60.0) {
        // The order matters: the image read back has to be the one drawn after this update.
        world.Tick(dt);
        world.Render();
        return renderer.ReadPixels();
    }

    static ::testing::AssertionResult Near(const Vec4& actual, const Vec4& expected,
                                           float tolerance = 0.02f) {
        // Compares red, green and blue only; alpha is ignored. The default tolerance of 0.02 is
        // about five steps of an 8-bit channel.
        for (int i = 0; i < 3; ++i) {
            if (std::abs(actual[i] - expected[i]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
    // A plain sum, so white gives 3 and not 1.
    static float Brightness(const Vec4& c) { return c.r + c.g + c.b; }

    // Declared before the two references, which are initialised from its services; members are
    // initialised in declaration order.
    World world;
    Window& window = world.GetService<Window>();
    Renderer& renderer = world.GetService<Renderer>();
    Camera* camera = nullptr;
};

}  // namespace engine::testing
