#include "engine/render/MeshPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/FrameView.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SurfaceState.h"

namespace engine {

MeshPass::MeshPass() : program_(ShaderSources::Mesh()) {}

void MeshPass::Collect(const std::vector<MeshRenderer*>& renderers, const FrameView& view) {
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const Transform& t = r->GetTransform();
        const Mat4 model = t.LocalToWorld();
        const Vec3 localCentre = (r->mesh->BoundsMin() + r->mesh->BoundsMax()) * 0.5f;
        const Vec3 centre = Vec3(model * Vec4(localCentre, 1.0f));
        const Vec3 scale = glm::abs(t.LossyScale());
        const float radius = glm::length(r->mesh->BoundsMax() - r->mesh->BoundsMin()) * 0.5f *
                             std::max({scale.x, scale.y, scale.z});
        if (!view.SphereVisible(centre, radius)) continue;
        const Item item{r, model, glm::dot(centre - view.position, view.forward)};
        (r->material.IsTransparent() ? transparent_ : opaque_).push_back(item);
    }
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void MeshPass::DrawOpaque(const FrameView& view, const FrameLights& lights, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    glUniform3fv(program_.Uniform("uLightDir"), 1, glm::value_ptr(lights.direction));
    glUniform3fv(program_.Uniform("uLightColor"), 1, glm::value_ptr(lights.color));
    glUniform3fv(program_.Uniform("uAmbient"), 1, glm::value_ptr(lights.ambient));
    glUniform1i(program_.Uniform("uPointCount"), lights.pointCount);
    if (lights.pointCount > 0) {
        glUniform4fv(program_.Uniform("uPointPos"), lights.pointCount, glm::value_ptr(lights.pointPos[0]));
        glUniform3fv(program_.Uniform("uPointColor"), lights.pointCount,
                     glm::value_ptr(lights.pointColor[0]));
    }
    for (const Item& item : opaque_) Draw(item, view, stats);
}

void MeshPass::DrawTransparent(const FrameView& view, RenderStats& stats) {
    program_.Use();
    for (const Item& item : transparent_) Draw(item, view, stats);
}

void MeshPass::Draw(const Item& item, const FrameView& view, RenderStats& stats) {
    const Material& m = item.renderer->material;
    SurfaceState::ApplyBlend(m.blend);
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    SurfaceState::SetUniforms(program_, view, m);
    glUniform1i(program_.Uniform("uShading"), static_cast<int>(m.shading));
    glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(item.model)));
    glUniformMatrix3fv(program_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Mesh& mesh = *item.renderer->mesh;
    mesh.Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT, nullptr);
    stats.Add(1, mesh.TriangleCount());
}

}  // namespace engine
