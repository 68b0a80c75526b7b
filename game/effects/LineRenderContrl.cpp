/*
 * Drives the far end of a line and animates its texture. Creation pins the near end to the object,
 * lists the row offsets and makes a child object that marks the far end. Each update moves the far
 * end first, then advances separate timers for the scroll and the sheet rows, and last writes the
 * combined offset to the material. The length factor found while following reaches the tiling only
 * at the next sheet step.
 */
#include "game/effects/LineRenderContrl.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace game {

void LineRenderContrl::DeclareFields(engine::FieldBuilder<LineRenderContrl>& f) {
    using L = LineRenderContrl;
    f.Add("Target", &L::Target)
        .Add("TargetOffset", &L::TargetOffset)
        .Add("TexMoverTotalTime", &L::TexMoverTotalTime, engine::kSeconds)
        .Add("TexSheetTotalTime", &L::TexSheetTotalTime, engine::kSeconds)
        .Add("TexSheetCount", &L::TexSheetCount)
        .Add("TexTilingVector", &L::TexTilingVector)
        .Add("TexSheetRandom", &L::TexSheetRandom)
        .Add("TexAutoDistanceDiv", &L::TexAutoDistanceDiv)
        .Add("TexDistanceDivValue", &L::TexDistanceDivValue);
}

engine::Material* LineRenderContrl::Mat() const {
    engine::LineRenderer* line = lineRer.Get();
    return line == nullptr ? nullptr : &line->material;
}

void LineRenderContrl::OnCreate() {
    engine::LineRenderer* line = Owner().GetComponent<engine::LineRenderer>();
    // Without a line there is nothing to draw or animate.
    if (line == nullptr) return;
    lineRer = engine::Ref<engine::LineRenderer>(*line);
    if (line->PositionCount() < 2) line->positions.resize(2);
    line->SetPosition(0, engine::kVecZero);
    // Points are local to the object, so the near end at zero moves along with it.
    line->useWorldSpace = false;
    // A sheet of no rows is one row.
    TexSheetCount = std::max(TexSheetCount, 1);
    sheetCoordinates.clear();
    // Four rows give 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < TexSheetCount; ++i)
        sheetCoordinates.push_back(static_cast<float>(i + 1) / static_cast<float>(TexSheetCount));
    line->material.SetTextureScale(
        {static_cast<float>(TexTilingVector), 1.0f / static_cast<float>(TexSheetCount)});
    engine::SceneObject& end = GetWorld().CreateObject("lineRerTarget", &Owner());
    lineRerTarget = engine::Ref<engine::Transform>(end.GetTransform());
}

void LineRenderContrl::FollowTarget() {
    const engine::Transform* target = Target.Get();
    engine::Transform* end = lineRerTarget.Get();
    engine::LineRenderer* line = lineRer.Get();
    if (target == nullptr || end == nullptr || line == nullptr) return;
    // Setting the child's world position and reading back its local one converts the target's
    // place into the line's own space.
    end->SetPosition(target->Position());
    line->SetPosition(1, end->LocalPosition() + TargetOffset);
    if (!TexAutoDistanceDiv) return;
    const float d = glm::length(end->Position() - GetTransform().Position());
    // The division is cut to a whole number: with 4 m per unit, a 10 m line gives 2, and 4 m or
    // less gives 1.
    texAutoDistDiv = d > TexDistanceDivValue ? static_cast<int>(d / TexDistanceDivValue) : 1;
}

// Uses the material and the rows unchecked, because Update returns early when either is missing.
void LineRenderContrl::StepSheet() {
    timerSheet = 0.0f;
    if (TexSheetRandom) {
        const int k = GetWorld().GetRandom().Range(0, static_cast<int>(sheetCoordinates.size()));
        texOffset.y = sheetCoordinates[static_cast<std::size_t>(k)];
    } else {
        // Wraps before the lookup, since the increment below leaves the index one past the end
        // after the last row.
        if (sheetIndex >= static_cast<int>(sheetCoordinates.size())) sheetIndex = 0;
        texOffset.y = sheetCoordinates[static_cast<std::size_t>(sheetIndex)];
        ++sheetIndex;
    }
    // A longer line retiles here, at the sheet rate, not every frame.
    Mat()->SetTextureScale({static_cast<float>(texAutoDistDiv * TexTilingVector),
                            1.0f / static_cast<float>(sheetCoordinates.size())});
}

void LineRenderContrl::Update() {
    FollowTarget();
    engine::Material* mat = Mat();
    if (mat == nullptr || sheetCoordinates.empty()) return;
    const float dt = GetWorld().GetTime().deltaTime;
    // From 0 to texMoverVector whole widths and back to 0: seamless on a repeating texture.
    if (timerMover < TexMoverTotalTime) {
        timerMover += dt;
        texOffset.x += dt * static_cast<float>(texMoverVector) / TexMoverTotalTime;
    } else {
        timerMover = 0.0f;
        texOffset.x = 0.0f;
    }
    // Each row gets an equal share of the pass: 1 s over four rows is 0.25 s each. Time beyond the
    // share is dropped when the timer restarts at zero.
    if (timerSheet < TexSheetTotalTime / static_cast<float>(sheetCoordinates.size()))
        timerSheet += dt;
    else
        StepSheet();
    mat->SetTextureOffset(texOffset);
}

}  // namespace game
