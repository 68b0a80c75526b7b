#include "game/effects/EffectLightsFade.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/Keyframe.h"
#include "engine/core/Fields.h"
#include "engine/render/Light.h"

namespace game {

void EffectLightsFade::DeclareFields(engine::FieldBuilder<EffectLightsFade>& f) {
    f.Add("totalTime", &EffectLightsFade::totalTime, engine::kSeconds)
        .Add("fadeInTime", &EffectLightsFade::fadeInTime, engine::kSeconds)
        .Add("fadeOutTime", &EffectLightsFade::fadeOutTime, engine::kSeconds);
}

void EffectLightsFade::OnCreate() {
    engine::Light* light = Owner().GetComponent<engine::Light>();
    if (light == nullptr) return;
    dynamicLight = engine::Ref<engine::Light>(*light);
    if (Owner().GetComponent<engine::ClipPlayer>() != nullptr) return;
    BuildFadeClip(light->intensity);
}

void EffectLightsFade::BuildFadeClip(float intensity) {
    fadeInTime = std::clamp(fadeInTime, 0.0f, std::max(totalTime, 0.0f));
    fadeOutTime = std::clamp(fadeOutTime, 0.0f, std::max(totalTime, 0.0f));
    if (fadeInTime + fadeOutTime > totalTime) fadeInTime = 0.0f;

    // Straight ramps: every key carries its ramp's slope as both tangents.
    std::vector<engine::Keyframe> keys;
    if (fadeInTime != 0.0f) {
        const float slope = intensity / fadeInTime;
        keys.push_back({0.0f, 0.0f, slope, slope});
        keys.push_back({fadeInTime, intensity, slope, slope});
    }
    if (fadeOutTime != 0.0f) {
        const float start = totalTime - fadeOutTime;
        const float slope = -intensity / fadeOutTime;
        // A fade-in that ends where the fade-out starts shares that key.
        if (!keys.empty() && keys.back().time == start)
            keys.back().outTangent = slope;
        else
            keys.push_back({start, intensity, slope, slope});
        keys.push_back({totalTime, 0.0f, slope, slope});
    }

    auto clip = std::make_shared<engine::AnimationClip>("light_fade");
    // With neither fade the light simply holds its intensity for totalTime.
    if (!keys.empty())
        clip->AddPropertyTrack({"", "Light", "intensity", engine::AnimationCurve(std::move(keys))});
    if (totalTime > 0.0f) clip->SetLength(totalTime);
    auto& player = Owner().AddComponent<engine::ClipPlayer>();
    player.SetClip(std::move(clip));
    player.Play();
}

void EffectLightsFade::OnEnable() {
    if (engine::Light* light = dynamicLight.Get()) light->SetEnabled(true);
}

void EffectLightsFade::Update() {
    const engine::ClipPlayer* player = Owner().GetComponent<engine::ClipPlayer>();
    engine::Light* light = dynamicLight.Get();
    if (player != nullptr && light != nullptr && !player->IsPlaying()) light->SetEnabled(false);
}

}  // namespace game
