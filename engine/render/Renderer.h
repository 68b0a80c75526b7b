#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Service.h"
#include "engine/render/Image.h"
#include "engine/render/RenderStats.h"

namespace engine {

class BlobShadow;
class Camera;
class CameraFollow;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class Window;
class World;

// The forward renderer. Every frame, in the animation phase, it steps particle effects and
// samples trails in game time; in the render phase it marks a frame to draw, and FinishFrame
// draws it: opaque meshes, the sky behind them, blob shadows, transparent meshes, particles,
// lines and trails from the main camera, then Draw2D's list on top. It draws into the window's view, or
// into an offscreen target of a chosen size (screenshots) when one is set. With no window and
// no GL context it draws nothing and counts nothing.
//
// Reports "stats": {"drawCalls", "triangles"} of the last frame drawn.
class Renderer : public Service {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    void Step(FramePhase phase) override;

    // Draws the frame the render phase asked for; does nothing when none is pending. The loops
    // call it after World::Render(); ReadPixels calls it first too.
    void FinishFrame();

    // From the next frame on, draw into an offscreen picture of width x height pixels instead
    // of the window (needs the window's context; a hidden offscreen window will do).
    void SetOffscreenTarget(int width, int height);
    void ClearOffscreenTarget();
    bool HasOffscreenTarget() const { return targetWidth_ > 0; }

    // The last frame drawn, read back from the offscreen target or from the window's view.
    // Empty when nothing was ever drawn.
    Image ReadPixels();

    RenderStats LastFrameStats() const { return stats_; }
    // The enabled camera with the highest depth, or null.
    Camera* MainCamera() const;

    // Registration by the components, from OnEnable / OnDisable.
    void Add(MeshRenderer& renderer) { meshes_.push_back(&renderer); }
    void Remove(MeshRenderer& renderer) { Erase(meshes_, &renderer); }
    void Add(Camera& camera) { cameras_.push_back(&camera); }
    void Remove(Camera& camera) { Erase(cameras_, &camera); }
    void Add(Light& light) { lights_.push_back(&light); }
    void Remove(Light& light) { Erase(lights_, &light); }
    void Add(BlobShadow& shadow) { shadows_.push_back(&shadow); }
    void Remove(BlobShadow& shadow) { Erase(shadows_, &shadow); }
    void Add(ParticleSystem& effect) { particles_.push_back(&effect); }
    void Remove(ParticleSystem& effect) { Erase(particles_, &effect); }
    void Add(LineRenderer& line) { lines_.push_back(&line); }
    void Remove(LineRenderer& line) { Erase(lines_, &line); }
    void Add(TrailRenderer& trail) { trails_.push_back(&trail); }
    void Remove(TrailRenderer& trail) { Erase(trails_, &trail); }
    // A followed target's silhouette shows through what hides it (MeshPass).
    void Add(CameraFollow& follow) { follows_.push_back(&follow); }
    void Remove(CameraFollow& follow) { Erase(follows_, &follow); }

private:
    class Device;

    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // The frame's passes in draw order.
    void Draw();
    // Binds the offscreen target or the window's view, and returns the view's size in pixels.
    Vec2 BindTarget(Device& device, const Window& window);
    Device* GetDevice();

    World& world_;
    std::unique_ptr<Device> device_;
    bool framePending_ = false;
    bool drewAny_ = false;
    bool lastFrameOffscreen_ = false;  // where ReadPixels finds the last frame
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    RenderStats stats_;

    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<BlobShadow*> shadows_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<TrailRenderer*> trails_;
    std::vector<CameraFollow*> follows_;
};

}  // namespace engine
