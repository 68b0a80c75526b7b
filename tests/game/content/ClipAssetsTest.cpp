#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/AssetPath.h"
#include "engine/math/Rotation.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

using ClipAssetsTest = ContentFixture;

// Playback blends quaternion keys made from the Euler curves when a clip loads: at every
// frame of every shipped clip (and at four times the frame rate, between frames), the pose
// it samples is the pose the curves give, within the tolerance.
TEST_F(ClipAssetsTest, EveryShippedClipSamplesTheRotationsItsEulerCurvesGiveAtEveryFrame) {
    engine::AnimationLibrary& library = world.GetService<engine::AnimationSystem>().Library();
    std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
    const std::filesystem::path root = engine::AssetPath("anim");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        const std::string relative = std::filesystem::relative(entry.path(), engine::AssetRoot()).string();
        if (name.ends_with(".clip.json")) clips.push_back(library.Clip(relative));
        if (name.ends_with(".controller.json")) {
            for (const auto& clip : library.Controller(relative)->Clips()) clips.push_back(clip);
        }
    }
    ASSERT_GT(clips.size(), 20u);
    int tracks = 0;
    for (const auto& clip : clips) {
        const int steps = static_cast<int>(std::ceil(clip->Length() * 240.0f));
        for (const engine::TransformTrack& track : clip->TransformTracks()) {
            if (!track.hasRotation) continue;
            ++tracks;
            float worst = 0.0f;
            float worstAt = 0.0f;
            std::size_t segment = 0;  // as playback keeps it, frame to frame
            for (int i = 0; i <= steps; ++i) {
                const float t = std::min(clip->Length(), static_cast<float>(i) / 240.0f);
                const engine::Quat played = track.RotationAt(t, segment);
                ASSERT_EQ(played, track.RotationAt(t)) << clip->Name() << " " << track.path << " at " << t;
                const float off = engine::AngleBetween(played, track.EulerRotationAt(t));
                if (off > worst) worst = off, worstAt = t;
            }
            EXPECT_LT(worst, 2.0f * engine::TransformTrack::kRotationTolerance)
                << clip->Name() << " " << track.path << " at " << worstAt << " s";
        }
    }
    EXPECT_GT(tracks, 100);
}

}  // namespace
}  // namespace game::test
