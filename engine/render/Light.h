#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

template <class T>
class FieldBuilder;

enum class LightType { Directional, Point };

// A light while enabled and active. Directional: shines along its object's forward; the first
// enabled one lights the scene. Point: from its object's position out to range, fading to zero
// there; the renderer uses the four nearest to the camera. intensity may be animated (a fading
// effect light); 0 switches it off in all but name. In content the type is "lightType"
// ("type" names the component).
class Light : public ComponentOf<Light> {
public:
    LightType type = LightType::Point;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;  // >= 0
    float range = 10.0f;     // metres, point lights only

    static void DeclareFields(FieldBuilder<Light>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
