#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
class LineRenderer;
struct Material;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// A two-point line from its own object to Target with a living texture: a steady horizontal
// scroll, a sprite sheet stepped row by row (rows stacked vertically in the texture), and a
// horizontal tiling that may grow with the line's length. Sits beside a LineRenderer; the
// lightning chain sets Target. Times in seconds, lengths in metres.
class LineRenderContrl : public engine::BehaviourOf<LineRenderContrl> {
public:
    engine::Ref<engine::Transform> Target;  // or none: the far point stays where it is
    engine::Vec3 TargetOffset{0.0f};        // added to the far point, in the line's own axes
    float TexMoverTotalTime = 1.0f;         // period of the scroll
    float TexSheetTotalTime = 1.0f;         // one pass through every row
    int TexSheetCount = 1;                  // rows of the sheet, at least 1
    int TexTilingVector = -1;               // horizontal tiling per length unit; negative mirrors
    bool TexSheetRandom = false;            // rows at random instead of in order
    bool TexAutoDistanceDiv = false;        // tiling grows with the line's length
    float TexDistanceDivValue = 4.0f;       // line length per length unit

    // ---- run-time state, made at creation
    engine::Ref<engine::LineRenderer> lineRer;
    engine::Ref<engine::Transform> lineRerTarget;  // child "lineRerTarget", follows Target
    engine::Vec2 texOffset{0.0f};                  // x scrolls, y picks the sheet row
    std::vector<float> sheetCoordinates;           // y offset of each row: (i + 1) / count
    float timerMover = 0.0f;
    float timerSheet = 0.0f;
    int sheetIndex = 0;
    int texMoverVector = 1;  // texture widths per scroll period
    int texAutoDistDiv = 1;  // current length factor of the tiling

    static void DeclareFields(engine::FieldBuilder<LineRenderContrl>& fields);

protected:
    void OnCreate() override;
    void Update() override;

private:
    engine::Material* Mat() const;
    void FollowTarget();
    void StepSheet();
};

}  // namespace game
