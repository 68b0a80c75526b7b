#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class FieldBuilder;

// A soft dark disc on the ground under a character: flat on the xz plane at its object's world
// position (characters stand with their origin at their feet), lifted by height.
class BlobShadow : public ComponentOf<BlobShadow> {
public:
    float radius = 0.5f;    // metres
    float opacity = 0.45f;  // 0..1 at the centre
    float height = 0.02f;   // metres above the object's position, against z-fighting

    static void DeclareFields(FieldBuilder<BlobShadow>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
