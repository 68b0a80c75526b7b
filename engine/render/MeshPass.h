#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/FrameView.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Mesh;
class MeshRenderer;
class Transform;
struct Material;
struct RenderStats;

// Mesh renderers: the opaque ones first, the transparent ones later, back to front. Renderers
// that share a mesh and a material's state (everything but its colour) are instances of one
// draw, each with its own pose and colour: a character built of rigid parts over a few shared
// unit meshes takes a draw per mesh, however many parts, colours and copies of it there are.
// Transparent renderers batch only with their neighbours in the back-to-front order.
//
// A silhouette root's opaque renderers (a followed hero's parts) are drawn last among the opaque
// ones, after a flat tint of them wherever something nearer hides them, drawn once per pixel
// (the stencil counts): a hero behind a tree, a rock or a boss shows through it as his outline.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Renderers under root (itself included) show through what hides them, in color (straight
    // RGBA; its alpha blends it over what hides them).
    struct Silhouette {
        const Transform* root = nullptr;
        Vec4 color{0.0f};
    };

    // Sorts the renderers inside the view into this frame's batches and uploads their instances.
    void Collect(const std::vector<MeshRenderer*>& renderers, const FrameView& view,
                 const std::vector<Silhouette>& silhouettes = {});
    // Sets the frame's lights, then draws the opaque batches. Depth test on.
    void DrawOpaque(const FrameView& view, const FrameLights& lights, RenderStats& stats);
    // After DrawOpaque (whose lights it keeps).
    void DrawTransparent(const FrameView& view, RenderStats& stats);

    // What one instance brings to the vertex stage.
    struct Instance {
        Mat4 model;
        Mat3 normalMatrix;
        Vec4 color;
    };

private:
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        float distance;  // along the view, metres
        std::size_t batch;
        int silhouette = -1;  // index into the frame's silhouettes, or -1
    };
    // Instances [first, first + count) of the frame's instance buffer, drawn with one mesh and
    // the state of one material.
    struct Batch {
        const MeshRenderer* renderer;  // the first: its mesh and material's state
        std::size_t first = 0;
        std::size_t count = 0;
        int silhouette = -1;
    };
    // tint: each batch in its silhouette's colour instead of its own look.
    void Draw(const std::vector<Batch>& batches, const FrameView& view, RenderStats& stats,
              bool tint = false);
    // The tint of the silhouette batches where something nearer hides them.
    void DrawHidden(const FrameView& view, RenderStats& stats);
    // The program of a material's look in use, built at its first draw (a level compiles only the
    // looks it shows) and given this frame's lights.
    const ShaderProgram& UseProgram(const Material& material);

    // A program and the frame whose lights it holds.
    struct Program {
        std::unique_ptr<ShaderProgram> program;
        std::uint64_t frame = 0;
    };
    static constexpr std::size_t kShadings = 4;
    std::array<Program, kShadings * 2> programs_;  // by shading, untextured then textured
    FrameLights lights_;
    std::uint64_t frame_ = 0;
    std::uint32_t instanceBuffer_ = 0;
    std::uint64_t glContext_ = 0;
    std::vector<Item> opaqueItems_;
    std::vector<Item> silhouetteItems_;
    std::vector<Item> transparentItems_;
    std::vector<Batch> opaque_;
    std::vector<Batch> silhouette_;
    std::vector<Batch> transparent_;
    std::vector<Vec4> silhouetteColors_;
    std::vector<Instance> instances_;
};

}  // namespace engine
