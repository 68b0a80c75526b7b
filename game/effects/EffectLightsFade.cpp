/*
 * Fades effect lights and dims effect colours according to the reduced flashing setting. The
 * light's fade is baked into a clip that a clip player runs, while the update only watches for
 * that player to stop. Both components keep the original values from creation and derive dimmed
 * ones from them. The setting is read at creation or when the effect is enabled, so a change does
 * not touch an effect already showing.
 */
#include "game/effects/EffectLightsFade.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/Keyframe.h"
#include "engine/core/Fields.h"
#include "engine/platform/Settings.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void EffectLightsFade::DeclareFields(engine::FieldBuilder<EffectLightsFade>& f) {
    f.Add("totalTime", &EffectLightsFade::totalTime, engine::kSeconds)
        .Add("fadeInTime", &EffectLightsFade::fadeInTime, engine::kSeconds)
        .Add("fadeOutTime", &EffectLightsFade::fadeOutTime, engine::kSeconds)
        .Add("dimmedTo", &EffectLightsFade::dimmedTo);
}

namespace {
bool ReducedFlashing() {
    return engine::Settings::Current().preferences.reducedFlashing;
}
}  // namespace

void EffectLightsFade::OnCreate() {
    engine::Light* light = Owner().GetComponent<engine::Light>();
    if (light == nullptr) return;
    dynamicLight = engine::Ref<engine::Light>(*light);
    // Leaving here keeps ownClip_ false, so OnEnable does not replace the object's own clip; the
    // light reference is already set and is still switched on and off.
    if (Owner().GetComponent<engine::ClipPlayer>() != nullptr) return;
    // Saved before the clip starts to animate this property, so a later rebuild scales the
    // original and not a value from mid-fade.
    intensity_ = light->intensity;
    ownClip_ = true;
    Owner().AddComponent<engine::ClipPlayer>();
    BuildFadeClip();
}

void EffectLightsFade::BuildFadeClip() {
    builtDimmed_ = ReducedFlashing();
    const float intensity = intensity_ * (builtDimmed_ ? std::clamp(dimmedTo, 0.0f, 1.0f) : 1.0f);
    fadeInTime = std::clamp(fadeInTime, 0.0f, std::max(totalTime, 0.0f));
    fadeOutTime = std::clamp(fadeOutTime, 0.0f, std::max(totalTime, 0.0f));
    // With a total of 1 s, a fade-in of 0.6 and a fade-out of 0.5 add up to 1.1, so the fade-in is
    // dropped. The fields themselves are overwritten, and later rebuilds start from the adjusted
    // values.
    if (fadeInTime + fadeOutTime > totalTime) fadeInTime = 0.0f;

    // Straight ramps: every key carries its ramp's slope as both tangents.
    std::vector<engine::Keyframe> keys;
    // A zero fade adds no keys, which also avoids dividing by zero.
    if (fadeInTime != 0.0f) {
        const float slope = intensity / fadeInTime;
        keys.push_back({0.0f, 0.0f, slope, slope});
        keys.push_back({fadeInTime, intensity, slope, slope});
    }
    if (fadeOutTime != 0.0f) {
        const float start = totalTime - fadeOutTime;
        // For intensity 2, a total of 1 s and two fades of 0.5 s, the slopes are 4 and -4, and the
        // shared key at 0.5 arrives with one and leaves with the other.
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
    // Present on both routes here: OnCreate adds it before the first build, and OnEnable rebuilds
    // only when ownClip_ is set.
    auto* player = Owner().GetComponent<engine::ClipPlayer>();
    player->SetClip(std::move(clip));
    player->Play();
}

void EffectLightsFade::OnEnable() {
    // Ahead of the clip player's own switch-on, which plays the clip from the start.
    if (ownClip_ && builtDimmed_ != ReducedFlashing()) BuildFadeClip();
    // Update switched the light off when the last run ended, so a reused effect needs it back on.
    if (engine::Light* light = dynamicLight.Get()) light->SetEnabled(true);
}

void FlashDimmer::DeclareFields(engine::FieldBuilder<FlashDimmer>& f) {
    f.Add("dimmedTo", &FlashDimmer::dimmedTo);
}

void FlashDimmer::OnCreate() {
    if (const auto* line = Owner().GetComponent<engine::LineRenderer>()) {
        lineStart_ = line->startColor;
        lineEnd_ = line->endColor;
    }
    if (const auto* particles = Owner().GetComponent<engine::ParticleSystem>())
        particles_ = particles->startColor;
}

void FlashDimmer::OnEnable() {
    // Applied to the stored colours, alpha included, so repeated enabling does not compound: 0.4
    // stays 0.4 and does not become 0.16.
    const float dim = ReducedFlashing() ? std::clamp(dimmedTo, 0.0f, 1.0f) : 1.0f;
    if (auto* line = Owner().GetComponent<engine::LineRenderer>()) {
        line->startColor = lineStart_ * dim;
        line->endColor = lineEnd_ * dim;
    }
    if (auto* particles = Owner().GetComponent<engine::ParticleSystem>())
        particles->startColor = particles_ * dim;
}

void EffectLightsFade::Update() {
    const engine::ClipPlayer* player = Owner().GetComponent<engine::ClipPlayer>();
    engine::Light* light = dynamicLight.Get();
    if (player != nullptr && light != nullptr && !player->IsPlaying()) light->SetEnabled(false);
}

}  // namespace game
