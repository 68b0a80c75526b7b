#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

constexpr int kMaxPointLights = 4;

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * world;
}
)";

// Shared by the mesh and effect programs: lighting, fog and the blend's output.
const char* const kSurfaceCommon = R"(
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform int uBlend;  // 0 opaque, 1 alpha, 2 additive
uniform vec3 uCameraPos;
uniform vec4 uFog;  // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;
void Finish(vec3 rgb, float alpha, vec3 world) {
    float fog = 0.0;
    if (uFog.z > 0.5) fog = clamp((length(uCameraPos - world) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    if (uBlend == 2) {
        // Added light fades out with distance instead of turning into fog.
        fragColor = vec4(rgb * alpha * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(rgb, uFogColor, fog), alpha);
    }
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform int uShading;  // 0 flat, 1 toon, 2 unlit
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // xyz, range
uniform vec3 uPointColor[4];  // colour * intensity
float Band(float d) { return d > 0.55 ? 1.0 : (d > 0.18 ? 0.6 : 0.28); }
void main() {
    vec4 base = uColor;
    if (uTextured) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uShading != 2) {
        vec3 n;
        if (uShading == 0) {
            n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
            if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
        } else {
            n = normalize(vNormal);
            if (!gl_FrontFacing) n = -n;
        }
        float d = max(dot(n, uLightDir), 0.0);
        if (uShading == 1) d = Band(d);
        vec3 light = uAmbient + uLightColor * d;
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPos[i].xyz - vWorld;
            float dist = length(toLight);
            float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            float pd = max(dot(n, toLight / max(dist, 0.0001)), 0.0);
            if (uShading == 1) pd = Band(pd);
            light += uPointColor[i] * pd * fade * fade;
        }
        rgb *= light;
    }
    Finish(rgb, base.a, vWorld);
}
)";

const char* const kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kEffectFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
void main() {
    vec4 base = uColor * vColor;
    if (uTextured) base *= texture(uTexture, vUv);
    Finish(base.rgb, base.a, vWorld);
}
)";

const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float t = smoothstep(0.0, 0.65, dir.y);
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

const char* const k2DVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const k2DFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured) c *= texture(uTexture, vUv);
    fragColor = c;
}
)";

std::string Fragment(const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + kSurfaceCommon + body;
}

struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

// View of one frame.
struct View {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProj{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    Vec4 planes[6];
    const Camera* camera = nullptr;

    void ExtractPlanes() {
        const Mat4 m = glm::transpose(viewProj);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    bool SphereVisible(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }
};

Vec4 TexST(const Material& m) { return Vec4(m.mainTextureScale, m.mainTextureOffset); }

}  // namespace

// GL objects of one context: programs, streaming buffers, the offscreen target.
class Renderer::Device {
public:
    Device()
        : context(GlContext::Current()),
          mesh("mesh", kMeshVertex, Fragment(kMeshFragment)),
          effect("effect", kEffectVertex, Fragment(kEffectFragment)),
          sky("sky", kSkyVertex, kSkyFragment),
          flat("2d", k2DVertex, k2DFragment) {
        GLuint names[2];
        glGenVertexArrays(2, names);
        effectVao = names[0];
        flatVao = names[1];
        glGenBuffers(2, names);
        effectVbo = names[0];
        flatVbo = names[1];
        glGenVertexArrays(1, &skyVao);

        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
        const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, color)));

        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        const auto stride2 = static_cast<GLsizei>(sizeof(Vertex2D));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride2, reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride2, reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride2, reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
        glBindVertexArray(0);
    }

    ~Device() {
        if (context != GlContext::Current()) return;  // the context took its objects with it
        GLuint arrays[3] = {effectVao, flatVao, skyVao};
        glDeleteVertexArrays(3, arrays);
        GLuint buffers[2] = {effectVbo, flatVbo};
        glDeleteBuffers(2, buffers);
        DropTarget();
    }

    void DropTarget() {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (colorBuffer != 0) glDeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
        framebuffer = colorBuffer = depthBuffer = 0;
        targetWidth = targetHeight = 0;
    }

    void EnsureTarget(int width, int height) {
        if (framebuffer != 0 && width == targetWidth && height == targetHeight) return;
        DropTarget();
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            DropTarget();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            throw std::runtime_error("cannot make an offscreen target of " + std::to_string(width) + " x " +
                                     std::to_string(height));
        }
        targetWidth = width;
        targetHeight = height;
    }

    void Stream(GLuint vbo, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Orphan, then fill: the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }

    std::uint64_t context;
    ShaderProgram mesh;
    ShaderProgram effect;
    ShaderProgram sky;
    ShaderProgram flat;
    GLuint effectVao = 0, effectVbo = 0;
    GLuint flatVao = 0, flatVbo = 0;
    GLuint skyVao = 0;
    GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    int targetWidth = 0, targetHeight = 0;
    std::shared_ptr<Texture> shadowTexture = ProceduralTextures::SoftCircle(64);
    std::vector<EffectVertex> scratch;
};

namespace {

// Everything one draw of the frame needs to know about the scene's light and view.
struct FrameLights {
    Vec3 direction{0.0f, 1.0f, 0.0f};  // towards the light
    Vec3 color{0.0f};
    Vec3 ambient{0.3f};
    int pointCount = 0;
    Vec4 pointPos[kMaxPointLights];
    Vec3 pointColor[kMaxPointLights];
};

void SetSurfaceUniforms(const ShaderProgram& p, const View& view, const Material& m) {
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform4fv(p.Uniform("uColor"), 1, glm::value_ptr(m.color));
    const Vec4 st = TexST(m);
    glUniform4fv(p.Uniform("uTexST"), 1, glm::value_ptr(st));
    const bool textured = m.mainTexture != nullptr && m.mainTexture->GlName() != 0;  // GlName binds it
    glUniform1i(p.Uniform("uTextured"), textured ? 1 : 0);
    glUniform1i(p.Uniform("uBlend"), static_cast<int>(m.blend));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(view.position));
    const Camera& cam = *view.camera;
    const Vec4 fog(cam.fogStart, cam.fogEnd, cam.fog && m.fog ? 1.0f : 0.0f, 0.0f);
    glUniform4fv(p.Uniform("uFog"), 1, glm::value_ptr(fog));
    const Vec3 fogColor(cam.fogColor);
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
}

void ApplyBlend(const Material& m) {
    switch (m.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void Quad(std::vector<EffectVertex>& out, const Vec3& centre, const Vec3& axisU, const Vec3& axisV, const Vec4& color) {
    const Vec3 a = centre - axisU - axisV, b = centre - axisU + axisV, c = centre + axisU + axisV, d = centre + axisU - axisV;
    out.push_back({a, {0, 1}, color});
    out.push_back({b, {0, 0}, color});
    out.push_back({c, {1, 0}, color});
    out.push_back({a, {0, 1}, color});
    out.push_back({c, {1, 0}, color});
    out.push_back({d, {1, 1}, color});
}

// A camera-facing ribbon through points (world), u along, v across.
void Ribbon(std::vector<EffectVertex>& out, const std::vector<Vec3>& points, const std::vector<float>& u,
            const std::vector<float>& widths, const std::vector<Vec4>& colors, const Vec3& eye) {
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<Vec3> sides(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        Vec3 side = glm::cross(along, eye - points[i]);
        const float length = glm::length(side);
        side = length > 1e-6f ? side / length : Vec3(0.0f);
        sides[i] = side * (widths[i] * 0.5f);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const EffectVertex a{points[i] - sides[i], {u[i], 1.0f}, colors[i]};
        const EffectVertex b{points[i] + sides[i], {u[i], 0.0f}, colors[i]};
        const EffectVertex c{points[i + 1] + sides[i + 1], {u[i + 1], 0.0f}, colors[i + 1]};
        const EffectVertex d{points[i + 1] - sides[i + 1], {u[i + 1], 1.0f}, colors[i + 1]};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

}  // namespace

Renderer::Renderer(World& world) : world_(world) {
    world.GetService<Report>().SetSection("stats", [this] {
        return nlohmann::json{{"drawCalls", stats_.drawCalls}, {"triangles", stats_.triangles}};
    });
}

Renderer::~Renderer() = default;

void Renderer::Step(FramePhase phase) {
    if (phase == FramePhase::Animation) {
        const float dt = world_.GetTime().deltaTime;
        const double now = world_.GetTime().gameTime;
        // Copies: an effect's step never registers or removes one, but be safe against it.
        for (ParticleSystem* effect : std::vector<ParticleSystem*>(particles_)) effect->Simulate(dt);
        for (TrailRenderer* trail : std::vector<TrailRenderer*>(trails_)) trail->Sample(now);
    } else if (phase == FramePhase::Render) {
        framePending_ = true;
    }
}

void Renderer::FinishFrame() {
    if (!framePending_) return;
    framePending_ = false;
    Draw();
    world_.GetService<Draw2D>().Clear();
}

void Renderer::SetOffscreenTarget(int width, int height) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Renderer::SetOffscreenTarget: size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    targetWidth_ = width;
    targetHeight_ = height;
}

void Renderer::ClearOffscreenTarget() {
    targetWidth_ = targetHeight_ = 0;
    if (device_ && device_->context == GlContext::Current()) device_->DropTarget();
}

Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras_) {
        if (best == nullptr || camera->depth > best->depth) best = camera;
    }
    return best;
}

Renderer::Device* Renderer::GetDevice() {
    const std::uint64_t context = GlContext::Current();
    if (context == 0) return nullptr;
    if (!device_ || device_->context != context) {
        device_.reset();
        device_ = std::make_unique<Device>();
    }
    return device_.get();
}

void Renderer::Draw() {
    Window* window = world_.FindService<Window>();
    if (window == nullptr || !window->IsOpen()) return;
    if (!HasOffscreenTarget() && !window->CanDraw()) return;
    // Uploads and shader builds allocate inside the driver for as long as it lives.
    const DriverAllocations driver;
    Device* device = GetDevice();
    if (device == nullptr) return;

    RenderStats stats;
    int viewX = 0, viewY = 0, viewW = targetWidth_, viewH = targetHeight_;
    if (HasOffscreenTarget()) {
        device->EnsureTarget(targetWidth_, targetHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, device->framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Vec2 drawable = window->DrawableSize();
        const Vec4 v = window->View();
        viewX = static_cast<int>(v.x);
        viewW = static_cast<int>(v.z);
        viewH = static_cast<int>(v.w);
        viewY = static_cast<int>(drawable.y) - static_cast<int>(v.y) - viewH;
        // Letterbox bars.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(viewX, viewY, viewW, viewH);
    glScissor(viewX, viewY, viewW, viewH);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);

    const Camera* camera = MainCamera();
    const Vec4 background = camera != nullptr ? camera->backgroundColor : Vec4(0, 0, 0, 1);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera != nullptr) {
        View view;
        view.camera = camera;
        const Transform& ct = camera->GetTransform();
        view.position = ct.Position();
        view.right = ct.Right();
        view.up = ct.Up();
        view.forward = ct.Forward();
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix(static_cast<float>(viewW) / static_cast<float>(viewH));
        view.viewProj = view.projection * view.view;
        view.ExtractPlanes();

        // ---- sky
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        if (camera->sky) {
            device->sky.Use();
            const Mat4 inverse = glm::inverse(view.viewProj);
            glUniformMatrix4fv(device->sky.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
            const Vec3 horizon(camera->skyHorizon), top(camera->skyTop);
            glUniform3fv(device->sky.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
            glUniform3fv(device->sky.Uniform("uTop"), 1, glm::value_ptr(top));
            glBindVertexArray(device->skyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats.drawCalls += 1;
            stats.triangles += 1;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);

        // ---- lights
        FrameLights lights;
        lights.ambient = Vec3(camera->ambientColor);
        std::vector<const Light*> pointLights;
        bool haveSun = false;
        for (const Light* light : lights_) {
            if (light->intensity <= 0.0f) continue;
            if (light->type == LightType::Directional) {
                if (haveSun) continue;
                haveSun = true;
                lights.direction = -light->GetTransform().Forward();
                lights.color = Vec3(light->color) * light->intensity;
            } else {
                pointLights.push_back(light);
            }
        }
        std::sort(pointLights.begin(), pointLights.end(), [&](const Light* a, const Light* b) {
            return glm::length(a->GetTransform().Position() - view.position) < glm::length(b->GetTransform().Position() - view.position);
        });
        lights.pointCount = static_cast<int>(std::min<std::size_t>(pointLights.size(), kMaxPointLights));
        for (int i = 0; i < lights.pointCount; ++i) {
            const Light& l = *pointLights[static_cast<std::size_t>(i)];
            lights.pointPos[i] = Vec4(l.GetTransform().Position(), std::max(l.range, 0.001f));
            lights.pointColor[i] = Vec3(l.color) * l.intensity;
        }

        // ---- meshes: opaque first, then transparent back to front
        struct Item {
            const MeshRenderer* renderer;
            Mat4 model;
            float distance;
        };
        std::vector<Item> opaque, transparent;
        for (const MeshRenderer* r : meshes_) {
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
            (r->material.IsTransparent() ? transparent : opaque).push_back(item);
        }
        std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

        const ShaderProgram& mp = device->mesh;
        mp.Use();
        glUniform1i(mp.Uniform("uTexture"), 0);
        glUniform3fv(mp.Uniform("uLightDir"), 1, glm::value_ptr(lights.direction));
        glUniform3fv(mp.Uniform("uLightColor"), 1, glm::value_ptr(lights.color));
        glUniform3fv(mp.Uniform("uAmbient"), 1, glm::value_ptr(lights.ambient));
        glUniform1i(mp.Uniform("uPointCount"), lights.pointCount);
        if (lights.pointCount > 0) {
            glUniform4fv(mp.Uniform("uPointPos"), lights.pointCount, glm::value_ptr(lights.pointPos[0]));
            glUniform3fv(mp.Uniform("uPointColor"), lights.pointCount, glm::value_ptr(lights.pointColor[0]));
        }
        auto drawMesh = [&](const Item& item) {
            const Material& m = item.renderer->material;
            ApplyBlend(m);
            if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
            SetSurfaceUniforms(mp, view, m);
            glUniform1i(mp.Uniform("uShading"), static_cast<int>(m.shading));
            glUniformMatrix4fv(mp.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(item.model)));
            glUniformMatrix3fv(mp.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
            const Mesh& mesh = *item.renderer->mesh;
            mesh.Bind();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT, nullptr);
            stats.drawCalls += 1;
            stats.triangles += mesh.TriangleCount();
        };
        for (const Item& item : opaque) drawMesh(item);

        // ---- effects: one streamed draw per shadow batch, effect, line and trail
        glDisable(GL_CULL_FACE);
        const ShaderProgram& ep = device->effect;
        auto drawEffect = [&](const Material& m, const std::vector<EffectVertex>& vertices) {
            if (vertices.empty()) return;
            ep.Use();
            glUniform1i(ep.Uniform("uTexture"), 0);
            ApplyBlend(m);
            SetSurfaceUniforms(ep, view, m);
            glBindVertexArray(device->effectVao);
            device->Stream(device->effectVbo, vertices.data(), vertices.size() * sizeof(EffectVertex));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
            stats.drawCalls += 1;
            stats.triangles += vertices.size() / 3;
        };
        std::vector<EffectVertex>& v = device->scratch;

        v.clear();
        for (const BlobShadow* s : shadows_) {
            const Vec3 p = s->GetTransform().Position() + Vec3(0.0f, s->height, 0.0f);
            Quad(v, p, Vec3(s->radius, 0, 0), Vec3(0, 0, s->radius), Vec4(0, 0, 0, std::clamp(s->opacity, 0.0f, 1.0f)));
        }
        if (!v.empty()) {
            Material shadow;
            shadow.color = Vec4(1.0f);
            shadow.mainTexture = device->shadowTexture;
            shadow.blend = BlendMode::Alpha;
            shadow.fog = false;
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
            drawEffect(shadow, v);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }

        mp.Use();
        for (const Item& item : transparent) drawMesh(item);
        glDisable(GL_CULL_FACE);

        for (const ParticleSystem* ps : particles_) {
            if (ps->ParticleCount() == 0) continue;
            v.clear();
            const bool local = ps->simulationSpace == SimulationSpace::Local;
            const Mat4 toWorld = local ? ps->GetTransform().LocalToWorld() : Mat4(1.0f);
            std::vector<const ParticleSystem::Particle*> order;
            order.reserve(ps->ParticleCount());
            for (const auto& p : ps->Particles()) order.push_back(&p);
            if (ps->material.blend == BlendMode::Alpha) {
                std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
                    return glm::dot(a->position - view.position, view.forward) > glm::dot(b->position - view.position, view.forward);
                });
            }
            for (const auto* p : order) {
                const Vec3 position = local ? Vec3(toWorld * Vec4(p->position, 1.0f)) : p->position;
                const float half = p->size * 0.5f;
                switch (ps->renderMode) {
                    case ParticleRender::Billboard:
                        Quad(v, position, view.right * half, view.up * half, p->color);
                        break;
                    case ParticleRender::Horizontal:
                        Quad(v, position, Vec3(half, 0, 0), Vec3(0, 0, half), p->color);
                        break;
                    case ParticleRender::Stretched: {
                        const Vec3 velocity = local ? Vec3(toWorld * Vec4(p->velocity, 0.0f)) : p->velocity;
                        const float speed = glm::length(velocity);
                        const Vec3 along = speed > 1e-5f ? velocity / speed : view.up;
                        Vec3 side = glm::cross(along, view.position - position);
                        side = glm::length(side) > 1e-6f ? glm::normalize(side) : view.right;
                        const float length = half + speed * ps->velocityScale * 0.5f;
                        Quad(v, position, side * half, along * length, p->color);
                        break;
                    }
                }
            }
            drawEffect(ps->material, v);
        }

        for (const LineRenderer* line : lines_) {
            const std::vector<Vec3> points = line->WorldPositions();
            const std::size_t n = points.size();
            if (n < 2) continue;
            std::vector<float> u(n), widths(n);
            std::vector<Vec4> colors(n);
            float total = 0.0f;
            std::vector<float> along(n, 0.0f);
            for (std::size_t i = 1; i < n; ++i) along[i] = total += glm::length(points[i] - points[i - 1]);
            for (std::size_t i = 0; i < n; ++i) {
                const float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
                u[i] = t;
                widths[i] = line->startWidth + (line->endWidth - line->startWidth) * t;
                colors[i] = line->startColor + (line->endColor - line->startColor) * t;
            }
            v.clear();
            Ribbon(v, points, u, widths, colors, view.position);
            drawEffect(line->material, v);
        }

        const double now = world_.GetTime().gameTime;
        for (const TrailRenderer* trail : trails_) {
            // Newest first: the head at the object, then the kept points.
            std::vector<Vec3> points{trail->GetTransform().Position()};
            std::vector<double> births{now};
            for (auto it = trail->Points().rbegin(); it != trail->Points().rend(); ++it) {
                if (now - it->birth > trail->time) break;
                points.push_back(it->position);
                births.push_back(it->birth);
            }
            const std::size_t n = points.size();
            if (n < 2) continue;
            std::vector<float> u(n), widths(n);
            std::vector<Vec4> colors(n);
            for (std::size_t i = 0; i < n; ++i) {
                const float t = std::clamp(static_cast<float>((now - births[i]) / std::max(trail->time, 1e-4f)), 0.0f, 1.0f);
                u[i] = t;
                widths[i] = trail->startWidth + (trail->endWidth - trail->startWidth) * t;
                colors[i] = trail->startColor + (trail->endColor - trail->startColor) * t;
            }
            v.clear();
            Ribbon(v, points, u, widths, colors, view.position);
            drawEffect(trail->material, v);
        }
        glBindVertexArray(0);
    }

    // ---- the 2D layer
    Draw2D& draw2d = world_.GetService<Draw2D>();
    if (!draw2d.Batches().empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const ShaderProgram& fp = device->flat;
        fp.Use();
        glUniform1i(fp.Uniform("uTexture"), 0);
        const Vec2 screen = draw2d.ScreenSize();
        glUniform2f(fp.Uniform("uScreen"), screen.x, screen.y);
        glBindVertexArray(device->flatVao);
        device->Stream(device->flatVbo, draw2d.Vertices().data(), draw2d.Vertices().size() * sizeof(Vertex2D));
        for (const Draw2D::Batch& batch : draw2d.Batches()) {
            const bool textured = batch.texture != nullptr && batch.texture->GlName() != 0;
            glUniform1i(fp.Uniform("uTextured"), textured ? 1 : 0);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
            stats.drawCalls += 1;
            stats.triangles += batch.count / 3;
        }
        glBindVertexArray(0);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    stats_ = stats;
    drewAny_ = true;
}

Image Renderer::ReadPixels() {
    FinishFrame();
    Image image;
    if (!drewAny_ || GlContext::Current() == 0 || !device_ || device_->context != GlContext::Current()) return image;
    int x = 0, y = 0, w = 0, h = 0;
    if (HasOffscreenTarget() && device_->framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, device_->framebuffer);
        w = device_->targetWidth;
        h = device_->targetHeight;
    } else {
        Window* window = world_.FindService<Window>();
        if (window == nullptr || !window->CanDraw()) return image;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Vec4 v = window->View();
        x = static_cast<int>(v.x);
        w = static_cast<int>(v.z);
        h = static_cast<int>(v.w);
        y = static_cast<int>(window->DrawableSize().y) - static_cast<int>(v.y) - h;
    }
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads bottom-up; pictures are top-down.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int i = 0; i < h / 2; ++i) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - i) * row));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine
