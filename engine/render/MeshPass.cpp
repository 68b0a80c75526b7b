/*
 * Draws meshes with GPU instancing. Collect culls renderers against the view, groups those that
 * can share a draw into batches and uploads one instance buffer; DrawOpaque and DrawTransparent
 * then walk the batches. The calls must come in that order within a frame: the draws read the
 * batches and buffer Collect filled, and DrawTransparent reuses the lights and frame number
 * DrawOpaque stored. Batches hold plain renderer pointers, so renderers and their meshes must stay
 * alive and unchanged in mesh and material until the last draw.
 */
#include "engine/render/MeshPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/BufferOffset.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SurfaceState.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A matrix attribute takes one location per column, so the model fills 3 to 6, the normal matrix 7
// to 9 and the colour 10. The mesh shaders must use the same numbers.
constexpr GLuint kModelLocation = 3;         // four columns
constexpr GLuint kNormalMatrixLocation = 7;  // three columns
constexpr GLuint kColorLocation = 10;
// Metres a silhouette part must lie behind what hides it before its tint shows.
constexpr float kSilhouetteSlack = 0.3f;

// True when two renderers can be instances of one draw: the same mesh, and materials alike in
// everything the shader takes once per draw (the colour goes with each instance).
bool DrawAlike(const MeshRenderer& a, const MeshRenderer& b) {
    const Material& x = a.material;
    const Material& y = b.material;
    // Meshes and textures compare by pointer, so two equal copies held as separate objects do not
    // share a draw.
    return a.mesh == b.mesh && x.mainTexture == y.mainTexture && x.mainTextureOffset == y.mainTextureOffset &&
           x.mainTextureScale == y.mainTextureScale && x.shading == y.shading && x.blend == y.blend &&
           x.doubleSided == y.doubleSided && x.fog == y.fog;
}

// Points the instance attributes of the bound vertex array at instances from first on.
void PointInstanceAttributes(std::size_t first) {
    using Instance = MeshPass::Instance;
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // OpenGL ES 3.0 has no base instance argument for instanced draws, so a batch's start goes
    // into the attribute offsets instead.
    const std::size_t base = first * sizeof(Instance);
    auto attribute = [&](GLuint location, int components, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, BufferOffset(base + offset));
        // A divisor of 1 steps the attribute once per instance rather than once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c)
        attribute(kModelLocation + c, 4, offsetof(Instance, model) + c * sizeof(Vec4));
    for (GLuint c = 0; c < 3; ++c)
        attribute(kNormalMatrixLocation + c, 3, offsetof(Instance, normalMatrix) + c * sizeof(Vec3));
    attribute(kColorLocation, 4, offsetof(Instance, color));
}

// The silhouette whose root holds transform, or -1.
int SilhouetteOf(const Transform& transform, const std::vector<MeshPass::Silhouette>& silhouettes) {
    if (silhouettes.empty()) return -1;
    // Walks from the object up to its topmost parent, so with nested roots the nearest one wins.
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
        for (std::size_t i = 0; i < silhouettes.size(); ++i) {
            if (silhouettes[i].root == t) return static_cast<int>(i);
        }
    }
    return -1;
}

// The opaque items' instances, batch by batch, from the end of instances on.
void PackOpaque(std::vector<MeshPass::Instance>& instances, auto& items, auto& batches) {
    // Puts a batch's items side by side, as one draw reads one unbroken run. Items of batches 0,
    // 1, 0 become 0, 0, 1: starting from an empty list, batch 0 gets first 0 and count 2, batch 1
    // gets first 2 and count 1.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.batch < b.batch; });
    for (const auto& item : items) {
        auto& batch = batches[item.batch];
        if (batch.count == 0) batch.first = instances.size();
        ++batch.count;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
        // The colour is copied here, while the other material settings are read at draw time.
        instances.push_back(
            {item.model, glm::transpose(glm::inverse(Mat3(item.model))), item.renderer->material.color});
    }
}

}  // namespace

MeshPass::MeshPass() : glContext_(GlContext::Current()) {
    glGenBuffers(1, &instanceBuffer_);
}

MeshPass::~MeshPass() {
    // In another context the same name could belong to a different buffer.
    if (glContext_ == GlContext::Current()) glDeleteBuffers(1, &instanceBuffer_);
}

void MeshPass::Collect(const std::vector<MeshRenderer*>& renderers, const FrameView& view,
                       const std::vector<Silhouette>& silhouettes) {
    opaqueItems_.clear();
    silhouetteItems_.clear();
    transparentItems_.clear();
    opaque_.clear();
    silhouette_.clear();
    transparent_.clear();
    silhouetteColors_.clear();
    for (const Silhouette& s : silhouettes) silhouetteColors_.push_back(s.color);
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const Transform& t = r->GetTransform();
        const Mat4 model = t.LocalToWorld();
        const Vec3 localCentre = (r->mesh->BoundsMin() + r->mesh->BoundsMax()) * 0.5f;
        const Vec3 centre = Vec3(model * Vec4(localCentre, 1.0f));
        const Vec3 scale = glm::abs(t.LossyScale());
        // Half the box's diagonal times the largest scale gives a sphere that encloses the scaled
        // mesh. A 2 x 2 x 1 box has diagonal 3, so radius 1.5; with scale (1, -2, 1) it becomes 3.
        const float radius = glm::length(r->mesh->BoundsMax() - r->mesh->BoundsMin()) * 0.5f *
                             std::max({scale.x, scale.y, scale.z});
        if (!view.SphereVisible(centre, radius)) continue;
        // Distance is depth along the view direction, not straight-line distance; it orders the
        // transparent items.
        Item item{r, model, glm::dot(centre - view.position, view.forward), 0};
        if (r->material.IsTransparent()) {
            transparentItems_.push_back(item);
            continue;
        }
        // Opaque order does not change the picture: each batch draws where its first member was.
        item.silhouette = SilhouetteOf(t, silhouettes);
        std::vector<Batch>& batches = item.silhouette < 0 ? opaque_ : silhouette_;
        // The silhouette must match too, because its tint is set once per draw.
        auto same = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) {
            return b.silhouette == item.silhouette && DrawAlike(*b.renderer, *r);
        });
        // When nothing matched, this equals the current size, which is the index the new batch
        // gets below. It is worked out first because push_back may invalidate the iterator.
        item.batch = static_cast<std::size_t>(same - batches.begin());
        if (same == batches.end()) batches.push_back({r, 0, 0, item.silhouette});
        (item.silhouette < 0 ? opaqueItems_ : silhouetteItems_).push_back(item);
    }
    std::stable_sort(transparentItems_.begin(), transparentItems_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    // The three groups share one buffer, so a batch's first counts from the start of the whole
    // list.
    instances_.clear();
    PackOpaque(instances_, opaqueItems_, opaque_);
    PackOpaque(instances_, silhouetteItems_, silhouette_);
    // Back to front: only neighbours alike share a draw.
    for (const Item& item : transparentItems_) {
        // Items alike in the order A, A, B, A make three draws of 2, 1 and 1. Merging the last A
        // into the first draw would blend it before B, which lies behind it or level with it.
        if (transparent_.empty() || !DrawAlike(*transparent_.back().renderer, *item.renderer)) {
            transparent_.push_back({item.renderer, instances_.size(), 0});
        }
        ++transparent_.back().count;
        instances_.push_back(
            {item.model, glm::transpose(glm::inverse(Mat3(item.model))), item.renderer->material.color});
    }
    // No instances also means no batches, so the draws that follow have nothing to read from the
    // buffer.
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void MeshPass::DrawOpaque(const FrameView& view, const FrameLights& lights, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    lights_ = lights;
    // A new number makes UseProgram send the lights again to each program it uses this frame.
    ++frame_;
    Draw(opaque_, view, stats);
    if (silhouette_.empty()) return;
    // Comes after the other opaque meshes, whose depth tells what is hidden, and before the
    // silhouette parts write their own depth, or they would count as hiding one another.
    DrawHidden(view, stats);
    Draw(silhouette_, view, stats);
}

const ShaderProgram& MeshPass::UseProgram(const Material& material) {
    // A texture without a GL name falls back to the untextured program.
    const bool textured = material.mainTexture != nullptr && material.mainTexture->GlName() != 0;
    const auto shading = static_cast<std::size_t>(material.shading);
    // Two slots per shading, plain then textured: Toon (1) with a texture uses slot 3, and the
    // four shadings span 0 to 7.
    Program& entry = programs_.at(shading * 2 + (textured ? 1 : 0));
    if (!entry.program)
        entry.program = std::make_unique<ShaderProgram>(ShaderSources::Mesh(material.shading, textured));
    const ShaderProgram& program = *entry.program;
    program.Use();
    // Uniforms stay with their program between draws, so values common to the frame are sent at
    // its first use only.
    if (entry.frame != frame_) {
        entry.frame = frame_;
        glUniform1i(program.Uniform("uTexture"), 0);
        glUniform3fv(program.Uniform("uLightDir"), 1, glm::value_ptr(lights_.direction));
        glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lights_.color));
        glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(lights_.ambient));
        glUniform1i(program.Uniform("uPointCount"), lights_.pointCount);
        if (lights_.pointCount > 0) {
            glUniform4fv(program.Uniform("uPointPos"), lights_.pointCount,
                         glm::value_ptr(lights_.pointPos[0]));
            glUniform3fv(program.Uniform("uPointColor"), lights_.pointCount,
                         glm::value_ptr(lights_.pointColor[0]));
        }
    }
    return program;
}

void MeshPass::DrawHidden(const FrameView& view, RenderStats& stats) {
    // Only where something nearer is drawn already, and once per pixel however many parts lie
    // behind one another there; no depth written, so the parts drawn next cover what they can.
    // Pulled towards the camera first (see Draw): a foot a little in the ground or a hammer head
    // in an enemy it strikes is no hidden hero.
    glDepthFunc(GL_GREATER);
    glEnable(GL_STENCIL_TEST);
    // A fragment passes where the stencil is still 0 and then raises it to 1, so a second part at
    // that pixel is rejected. The stencil must be 0 when this starts, as it is not cleared here.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    Draw(silhouette_, view, stats, true);
    glDisable(GL_STENCIL_TEST);
    // The draws that follow rely on the normal depth test.
    glDepthFunc(GL_LEQUAL);
}

void MeshPass::DrawTransparent(const FrameView& view, RenderStats& stats) {
    Draw(transparent_, view, stats);
}

void MeshPass::Draw(const std::vector<Batch>& batches, const FrameView& view, RenderStats& stats, bool tint) {
    const Vec4 noSilhouette(0.0f);
    for (const Batch& batch : batches) {
        const Material& m = batch.renderer->material;
        const ShaderProgram& program = UseProgram(m);
        if (tint) {
            // The silhouette's colour blends by its alpha over what hides the part.
            SurfaceState::ApplyBlend(BlendMode::Alpha);
            glUniform4fv(program.Uniform("uSilhouette"), 1,
                         glm::value_ptr(silhouetteColors_[static_cast<std::size_t>(batch.silhouette)]));
        } else {
            SurfaceState::ApplyBlend(m.blend);
            // Reset explicitly, since the program would otherwise keep the tint of an earlier
            // hidden draw.
            glUniform4fv(program.Uniform("uSilhouette"), 1, glm::value_ptr(noSilhouette));
        }
        glUniform1f(program.Uniform("uPull"), tint ? kSilhouetteSlack : 0.0f);
        if (m.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        SurfaceState::SetUniforms(program, view, m);
        const Mesh& mesh = *batch.renderer->mesh;
        mesh.Bind();
        // Attribute pointers record the array buffer bound when they are set, so the instance
        // buffer must be bound after the mesh. They are set again per batch because batches
        // sharing a mesh start at different instances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        PointInstanceAttributes(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(batch.count));
        // Counts one draw call and the triangles of all its instances: 5 instances of a
        // 12-triangle mesh add 60.
        stats.Add(1, mesh.TriangleCount() * batch.count);
    }
}

}  // namespace engine
