#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class ParticleSystem;
class SoundClip;
class SoundPlayer;
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The closing cut scene's hero: "Lightning" at 1 s, "Throw" (and the loading text) at 3 s; the
// clips' events call ShowLightning, CutLightnings and CutSpinHammer. The hammer flies to where
// the mark stood at the throw, each frame covering the share i of the way left while i grows
// by frame time / flyingTime, spinning 25 degrees a frame; within 0.25 m of the mark it strikes,
// and 0.15 s later nextScene comes on (its NextScene releases the loader's scene). A mark moved
// away during the flight would leave the hammer on the old point with no strike: the flight
// therefore strikes there too once i reaches 1, so the hand-over always comes. Content type
// "PlayerCutScene".
class PlayerCutScene : public engine::BehaviourOf<PlayerCutScene> {
public:
    engine::Ref<engine::Transform> propToSpin;          // the hammer that flies
    engine::Ref<engine::Transform> hand;                // not used
    engine::Ref<engine::Transform> characterRoot;       // the hammer's parent for the flight
    engine::Vec3 zeroPosition{0.0f};                    // not used
    engine::Quat zeroRotation{1.0f, 0.0f, 0.0f, 0.0f};  // not used
    engine::Vec3 startPosition{0.0f};                   // taken at the throw
    engine::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 endPosition{0.0f};                    // the mark's position at the throw
    engine::Quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};  // not used
    engine::Ref<engine::Transform> target;             // the mark
    float flyingTime = 1.5f;                           // s for i to grow from 0 to 1
    engine::Ref<engine::ParticleSystem> psLightning;
    engine::Ref<engine::SoundPlayer> audioSource;
    std::shared_ptr<const engine::SoundClip> sfxLightning;
    std::shared_ptr<const engine::SoundClip> sfxSpin;
    std::shared_ptr<const engine::SoundClip> sfxHit;
    engine::Ref<engine::Transform> nextScene;  // inactive at the start
    engine::Ref<engine::Animator> anim;        // found at the start
    int defaultLightning = 5;                  // bolts in the ring of CutLightnings
    float distanceFromPlayer = 1.5f;           // m, the ring's radius
    engine::TemplateRef psLightningDefault;    // one bolt of the ring
    float timeDestroy = 3.5f;                  // s each bolt and the root effect live
    engine::TemplateRef psLightningRoot;       // made at target_0
    engine::Ref<engine::Transform> target_0;
    engine::Ref<engine::UiImage> loadingImg;  // not used
    engine::Ref<engine::UiText> txtLoading;   // shown at the throw

    void PlaySkill1();
    void PlaySkill2();
    void ShowLightning();
    void StopPlaying();
    void CutLightnings();
    void CutSpinHammer();
    void GoToNextScene();

    static void DeclareFields(engine::FieldBuilder<PlayerCutScene>& fields);
    static void DeclareOperations(engine::OperationList::Builder<PlayerCutScene>& ops);

protected:
    void Start() override;

private:
    engine::Sequence CutStartSpin1();
    void Strike();
};

}  // namespace game
