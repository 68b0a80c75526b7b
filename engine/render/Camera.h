#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

template <class T>
class FieldBuilder;

// A perspective camera looking along its object's forward (+z), with the scene's environment:
// background, sky gradient, linear fog and ambient light. The enabled camera with the highest
// depth draws the frame (the first registered among equals).
class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 50.0f;  // vertical, degrees, 1..179
    float nearClip = 0.3f;      // metres, > 0
    float farClip = 40.0f;      // metres, > nearClip
    int depth = 0;
    Vec4 backgroundColor{0.55f, 0.8f, 0.92f, 1.0f};  // behind everything when sky is off
    bool sky = true;                                 // a vertical gradient instead of the background
    Vec4 skyHorizon{0.72f, 0.9f, 0.95f, 1.0f};       // at and below the horizon
    Vec4 skyTop{0.16f, 0.38f, 0.75f, 1.0f};          // straight up
    bool fog = true;
    float fogStart = 18.0f;  // metres from the camera
    float fogEnd = 30.0f;    // metres; fully the fog colour from here on
    Vec4 fogColor{0.72f, 0.9f, 0.95f, 1.0f};
    Vec4 ambientColor{0.32f, 0.38f, 0.5f, 1.0f};  // light every surface gets, added to the lights'

    // Left-handed: world to camera, camera looking along +z.
    Mat4 ViewMatrix() const;
    // Left-handed, depth -1..1; aspect = width / height.
    Mat4 ProjectionMatrix(float aspect) const;
    // A world point on a screen of screenSize pixels: x, y from the top-left, z = distance along
    // the view axis (negative: behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;

    // WorldToScreenPoint for many points under one pose of the camera: its matrices taken once,
    // the same answers to the last bit.
    struct ScreenProjection {
        Mat4 view{1.0f};
        Mat4 projection{1.0f};
        Vec2 screenSize{0.0f};
        Vec3 operator()(const Vec3& world) const;
    };
    ScreenProjection ProjectionOnto(const Vec2& screenSize) const;

    static void DeclareFields(FieldBuilder<Camera>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
