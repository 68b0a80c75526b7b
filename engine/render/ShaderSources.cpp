/*
 * Holds the GLSL text of the render passes and pairs it into named vertex and fragment sources.
 * Mesh and effect fragments are joined from a version line, optional defines, a shared block and a
 * body that hands its colour to the shared Finish; the sky and 2D stages are complete strings.
 * Nothing is compiled here, so a varying that differs between two stages shows up only when a
 * program is built.
 */
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// One draw covers every instance of a mesh that shares a material's state; each instance
// brings its own model and normal matrices and colour.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;  // 3..6
layout(location = 7) in mat3 aNormalMatrix;  // 7..9
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec3 uCameraPos;
uniform float uPull;  // metres towards the camera along the view ray: same pixels, nearer depth
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    if (uPull > 0.0) world.xyz += normalize(uCameraPos - world.xyz) * uPull;
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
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

// SHADING (0 flat, 1 toon, 2 unlit, 3 smooth) and TEXTURED are defined per program: a CPU
// driver (and many a phone's GPU) runs every branch a uniform would pick between, texture
// fetch and all, so each look gets a program without the paths it never takes.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // xyz, range
uniform vec3 uPointColor[4];  // colour * intensity
uniform vec4 uSilhouette;  // alpha above 0: the colour of a surface seen through what hides it
float Band(float d) { return d > 0.55 ? 1.0 : (d > 0.18 ? 0.6 : 0.28); }
void main() {
    if (uSilhouette.a > 0.0) {
        fragColor = uSilhouette;
        return;
    }
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#if SHADING != 2
#if SHADING == 0
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    float d = max(dot(n, uLightDir), 0.0);
#if SHADING == 1
    d = Band(d);
#endif
    vec3 light = uAmbient + uLightColor * d;
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPos[i].xyz - vWorld;
        float dist = length(toLight);
        float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        float pd = max(dot(n, toLight / max(dist, 0.0001)), 0.0);
#if SHADING == 1
        pd = Band(pd);
#endif
        light += uPointColor[i] * pd * fade * fade;
    }
    rgb *= light;
#endif
    Finish(rgb, base.a, vWorld);
}
)";

// Positions arrive in world space already, so there is no model matrix, and vWorld passes them on
// for the fog distance. uTexST holds scale in xy and offset in zw: a coordinate of 0.5 with scale
// 2 and offset 0.25 becomes 1.25.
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

// Has no version line and declares no output, because SurfaceFragment puts both in front. Effects
// take no lighting, only fog and blend from Finish: additive rgb 1 with alpha 0.5 at half fog adds
// 0.25.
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

// Needs no vertex buffer: ids 0, 1, 2 give the corners (-1,-1), (3,-1), (-1,3), one triangle that
// covers the whole screen. With z equal to w it lies on the far plane, so a depth test against a
// buffer cleared to 1 must accept equal depths.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes; after the divides by w, their difference is the
// view direction in world space. Its y drives the gradient: horizon colour at 0 and below, an even
// mix at 0.325, top colour from 0.65 up.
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

// Takes positions in the units of uScreen, with the origin at the top left and y down, and flips y
// for GL: on 800 x 600, (400, 150) lands at (0, 0.5).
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

// Writes colour without multiplying it by alpha, which leaves that to the blend state.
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

// The mesh and effect fragment stages share the surface's lighting, fog and blend.
std::string SurfaceFragment(const char* body, const std::string& defines = "") {
    // The order matters: GLSL ES wants the version on the very first line, the defines must
    // precede the body that tests them, and Finish must be declared before the body calls it.
    return "#version 300 es\nprecision highp float;\n" + defines + kSurfaceCommon + body;
}

}  // namespace

ShaderSource ShaderSources::Mesh(Shading shading, bool textured) {
    // The enum's number goes straight into the text, so Shading's values must match those
    // kMeshFragment tests; reordering the enum would pick another look without a compile error. A
    // textured toon mesh gets SHADING 1 and TEXTURED 1.
    const std::string defines = "#define SHADING " + std::to_string(static_cast<int>(shading)) +
                                "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
    // Variants share the name "mesh" and differ only in the fragment text, so an error message
    // does not tell which one failed.
    return {"mesh", kMeshVertex, SurfaceFragment(kMeshFragment, defines)};
}

ShaderSource ShaderSources::Effect() {
    // No defines: one program serves textured and plain effects, switched by uTextured at run
    // time.
    return {"effect", kEffectVertex, SurfaceFragment(kEffectFragment)};
}

ShaderSource ShaderSources::Sky() {
    // Passed on as it stands, since going through SurfaceFragment would add a second version line.
    return {"sky", kSkyVertex, kSkyFragment};
}

ShaderSource ShaderSources::Flat2D() {
    return {"2d", k2DVertex, k2DFragment};
}

}  // namespace engine
