/*
 * Assembles the hero as a tree of named joints with simple shapes hung on them, then adds the
 * template to the world's store. The body hangs from the hips, while the capsule, reach volumes,
 * effects and aim point belong to the root, so posing the body does not move them. The build
 * functions return or hand out the joints that the controller needs, and the last step wires those
 * into PlayerController. Child positions are relative to their parent, so moving a joint moves
 * everything below it.
 */
#include "game/content/HeroTemplate.h"

#include <iterator>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/Effects.h"
#include "game/content/Layers.h"
#include "game/content/Palette.h"
#include "game/content/PartBuilder.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;
using P = PartBuilder;

// Heights of the joints above the feet, metres: a hero of about 1.8 m.
constexpr float kHipsHeight = 0.95f;
// The limb lengths serve twice, as the size of the shape and as the offset of the next joint, so a
// change keeps the two joined. The hip joint is at 0.95 - 0.05 = 0.90 m, which puts the knee at
// 0.47 m.
constexpr float kThigh = 0.43f;
constexpr float kUpperArm = 0.3f;
constexpr float kForearm = 0.27f;

// One material per colour, made once for the build and passed by reference to each body-part
// function.
struct Materials {
    engine::Material tunic = P::Flat(palette::kTunic, "tunic");
    engine::Material tunicDark = P::Flat(palette::kTunicDark, "tunicDark");
    engine::Material trousers = P::Flat(palette::kTrousers, "trousers");
    engine::Material leather = P::Flat(palette::kLeather, "leather");
    engine::Material boots = P::Flat(palette::kBoots, "boots");
    engine::Material silver = P::Flat(palette::kSilver, "silver");
    engine::Material brass = P::Flat(palette::kBrass, "brass");
    engine::Material skin = P::Flat(palette::kSkin, "skin");
    engine::Material hair = P::Flat(palette::kHair, "hair");
    engine::Material eyes = P::Flat(palette::kEyes, "eyes");
    engine::Material steel = P::Flat(palette::kHammerSteel, "hammerSteel");
    engine::Material band = P::Flat(palette::kHammerBand, "hammerBand");
    engine::Material handle = P::Flat(palette::kHandle, "handle");
    engine::Material grip = P::Flat(palette::kGrip, "grip");
};

// The face is layered by small offsets in z. The eyes' front is at 0.145, only some 4 mm proud of
// the skull there, so moving them back or enlarging the skull hides them. The same care applies to
// the brows and the nose.
void BuildHead(SceneObject& torso, const Materials& m) {
    SceneObject& head = P::Pivot(torso, "Head", {0.0f, 0.5f, 0.0f});
    P::Part(head, "Neck", P::Cylinder(), m.skin, {0.0f, 0.03f, 0.0f}, {0.12f, 0.1f, 0.12f});
    P::Part(head, "Skull", P::Sphere(), m.skin, {0.0f, 0.17f, 0.01f}, {0.29f, 0.31f, 0.29f});
    P::Part(head, "Jaw", P::Box(), m.skin, {0.0f, 0.08f, 0.05f}, {0.19f, 0.08f, 0.15f});
    P::Part(head, "Nose", P::Box(), m.skin, {0.0f, 0.15f, 0.15f}, {0.045f, 0.06f, 0.05f}, {-10.0f, 0.0f, 0.0f});
    P::Part(head, "EyeL", P::Box(), m.eyes, {-0.06f, 0.185f, 0.135f}, {0.03f, 0.04f, 0.02f});
    P::Part(head, "EyeR", P::Box(), m.eyes, {0.06f, 0.185f, 0.135f}, {0.03f, 0.04f, 0.02f});
    P::Part(head, "BrowL", P::Box(), m.hair, {-0.06f, 0.228f, 0.132f}, {0.07f, 0.022f, 0.02f}, {0.0f, 0.0f, -8.0f});
    P::Part(head, "BrowR", P::Box(), m.hair, {0.06f, 0.228f, 0.132f}, {0.07f, 0.022f, 0.02f}, {0.0f, 0.0f, 8.0f});
    // Short dark hair: a cap over the crown and the back, a fringe swept to one side.
    P::Part(head, "Hair", P::Sphere(), m.hair, {0.0f, 0.23f, -0.025f}, {0.315f, 0.25f, 0.32f});
    P::Part(head, "Fringe", P::Box(), m.hair, {0.03f, 0.285f, 0.1f}, {0.22f, 0.06f, 0.1f}, {15.0f, 0.0f, -8.0f});
    P::Part(head, "Nape", P::Box(), m.hair, {0.0f, 0.15f, -0.11f}, {0.22f, 0.12f, 0.07f});
}

// An arm hanging from the shoulder: sleeve, bare forearm with a bracer, hand. side is -1 for
// the left, +1 for the right. Returns the hand.
SceneObject& BuildArm(SceneObject& torso, float side, const Materials& m) {
    // The names differ by side so that each joint can be told apart; the shapes below them share
    // names on both sides.
    const char* const names[3] = {side < 0 ? "ArmL" : "ArmR", side < 0 ? "ForearmL" : "ForearmR",
                                  side < 0 ? "HandL" : "HandR"};
    // Multiplying x and the tilt about z by side mirrors the arm. The shoulder ends up at 0.95 +
    // 0.08 + 0.42 = 1.45 m above the feet.
    SceneObject& arm = P::Pivot(torso, names[0], {0.28f * side, 0.42f, 0.0f}, {0.0f, 0.0f, 8.0f * side});
    P::Part(arm, "Pauldron", P::Sphere(), m.silver, {0.02f * side, 0.0f, 0.0f}, {0.22f, 0.17f, 0.22f});
    P::Part(arm, "Sleeve", P::Cylinder(), m.tunic, {0.0f, -kUpperArm * 0.5f, 0.0f}, {0.13f, kUpperArm, 0.13f});
    SceneObject& forearm = P::Pivot(arm, names[1], {0.0f, -kUpperArm, 0.0f}, {-12.0f, 0.0f, 0.0f});
    P::Part(forearm, "Elbow", P::Sphere(), m.skin, {0.0f, 0.0f, 0.0f}, {0.11f, 0.11f, 0.11f});
    P::Part(forearm, "Arm", P::Cylinder(), m.skin, {0.0f, -kForearm * 0.35f, 0.0f}, {0.1f, kForearm * 0.6f, 0.1f});
    // Overlaps the bare forearm on purpose: that runs down to about 0.176 below the elbow and the
    // bracer starts at about 0.142, so no gap shows between them.
    P::Part(forearm, "Bracer", P::Cylinder(), m.leather, {0.0f, -kForearm * 0.75f, 0.0f}, {0.12f, kForearm * 0.45f, 0.12f});
    SceneObject& hand = P::Pivot(forearm, names[2], {0.0f, -kForearm, 0.0f});
    P::Part(hand, "Fist", P::Box(), m.skin, {0.0f, -0.05f, 0.0f}, {0.1f, 0.11f, 0.11f});
    return hand;
}

// Mirrored by side like the arm. Only the thigh follows kThigh; the shapes below the knee have
// fixed offsets and need moving by hand if the leg's proportions change.
void BuildLeg(SceneObject& hips, float side, const Materials& m) {
    SceneObject& leg = P::Pivot(hips, side < 0 ? "LegL" : "LegR", {0.12f * side, -0.05f, 0.0f});
    P::Part(leg, "Thigh", P::Cylinder(), m.trousers, {0.0f, -kThigh * 0.5f, 0.0f}, {0.17f, kThigh, 0.17f});
    SceneObject& shin = P::Pivot(leg, side < 0 ? "ShinL" : "ShinR", {0.0f, -kThigh, 0.0f});
    P::Part(shin, "Knee", P::Sphere(), m.trousers, {0.0f, 0.0f, 0.0f}, {0.15f, 0.15f, 0.15f});
    P::Part(shin, "Shin", P::Cylinder(), m.trousers, {0.0f, -0.12f, 0.0f}, {0.14f, 0.22f, 0.14f});
    P::Part(shin, "Boot", P::Cylinder(), m.boots, {0.0f, -0.3f, 0.0f}, {0.16f, 0.24f, 0.17f});
    P::Part(shin, "Cuff", P::Cylinder(), m.leather, {0.0f, -0.18f, 0.0f}, {0.185f, 0.05f, 0.19f});
    P::Part(shin, "Foot", P::Box(), m.boots, {0.0f, -0.395f, 0.05f}, {0.15f, 0.09f, 0.27f});
}

// The hammer, gripped in the fist: the handle runs along the hammer's own +y, the head sits at
// its top. Returns the hammer; headOut is the head's object (the weapon volume sits there).
SceneObject& BuildHammer(SceneObject& hand, const Materials& m, SceneObject*& headOut) {
    // The pivot sits at the fist's centre, and the quarter turn about x lays the handle across the
    // forearm instead of along it. The handle spans -0.22 to 0.86 on its own axis, so its top ends
    // inside the head's block, and the grip is centred on the fist.
    SceneObject& hammer = P::Pivot(hand, "Hammer", {0.0f, -0.05f, 0.0f}, {90.0f, 0.0f, 0.0f});
    P::Part(hammer, "Handle", P::Cylinder(), m.handle, {0.0f, 0.32f, 0.0f}, {0.05f, 1.08f, 0.05f});
    P::Part(hammer, "Grip", P::Cylinder(), m.grip, {0.0f, 0.0f, 0.0f}, {0.065f, 0.3f, 0.065f});
    P::Part(hammer, "Pommel", P::Box(), m.band, {0.0f, -0.23f, 0.0f}, {0.09f, 0.07f, 0.09f}, {0.0f, 45.0f, 0.0f});
    SceneObject& head = P::Pivot(hammer, "HammerHead", {0.0f, 0.84f, 0.0f});
    // Layer and tag are set on the object that carries the collider, not on the hammer as a whole,
    // so the handle is no part of the weapon volume.
    head.SetLayer(layers::kPlayerWeapon);
    head.SetTag("PlayerWeapon");
    // A heavy block across the handle, faces banded in dark iron.
    P::Part(head, "Block", P::Box(), m.steel, engine::kVecZero, {0.26f, 0.26f, 0.5f});
    P::Part(head, "FaceFront", P::Box(), m.band, {0.0f, 0.0f, 0.235f}, {0.3f, 0.3f, 0.06f});
    P::Part(head, "FaceBack", P::Box(), m.band, {0.0f, 0.0f, -0.235f}, {0.3f, 0.3f, 0.06f});
    P::Part(head, "Collar", P::Box(), m.band, {0.0f, -0.15f, 0.0f}, {0.12f, 0.06f, 0.12f});
    P::Part(head, "Cap", P::Box(), m.steel, {0.0f, 0.16f, 0.0f}, {0.1f, 0.06f, 0.1f});
    auto& volume = head.AddComponent<engine::BoxCollider>();
    // Slightly larger than the banded head, which measures 0.3 by 0.3 by 0.53, so the volume
    // encloses all of the block and its faces.
    volume.size = {0.32f, 0.32f, 0.56f};
    // A trigger reports overlaps without pushing bodies. It starts disabled so that merely
    // carrying the hammer hits nothing.
    volume.isTrigger = true;
    volume.SetEnabled(false);
    // The pointer refers to an object owned by the hero's tree and is valid only as long as that
    // object is.
    headOut = &head;
    return hammer;
}

// A trigger sphere on its own child, off until an animation event switches it on.
engine::SphereCollider& AddVolume(SceneObject& root, const char* name, const char* tag, const Vec3& position,
                                  float radius) {
    // Hung on the given root rather than on the hammer, so the reach does not depend on where the
    // arm is in its animation. The tag is what tells one kind of attack volume from the other.
    SceneObject& object = P::Pivot(root, name, position);
    object.SetLayer(layers::kPlayerWeapon);
    object.SetTag(tag);
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = true;
    sphere.SetEnabled(false);
    return sphere;
}

}  // namespace

// Makes the template, not a hero in play. The joints, volumes and effects have to exist before the
// controller's references are filled in, hence the order.
void BuildHeroTemplate(engine::World& world) {
    const Materials m;
    std::unique_ptr<SceneObject> root = world.CreateTemplate(kHeroTemplate);
    SceneObject& hero = *root;
    hero.SetTag("Player");
    hero.SetLayer(layers::kPlayer);

    // The capsule stands on the root: origin at the feet, so the hero never floats.
    auto& mover = hero.AddComponent<engine::CharacterMover>();
    mover.radius = 0.35f;
    mover.height = 1.8f;
    // Half the height, so the capsule spans 0 to 1.8 m above the root. Changing the height without
    // this would sink or lift the hero.
    mover.center = {0.0f, 0.9f, 0.0f};
    hero.AddComponent<engine::Animator>(
        world.GetService<engine::AnimationSystem>().Library().Controller(kHeroController));
    auto& sound = hero.AddComponent<engine::SoundPlayer>();
    // The player is there for sounds started later, so nothing should play when a hero appears.
    sound.playOnAwake = false;
    auto& shadow = hero.AddComponent<engine::BlobShadow>();
    shadow.radius = 0.6f;

    SceneObject& hips = P::Pivot(hero, "Hips", {0.0f, kHipsHeight, 0.0f});
    P::Part(hips, "Belt", P::Cylinder(), m.leather, {0.0f, 0.02f, 0.0f}, {0.4f, 0.09f, 0.28f});
    P::Part(hips, "Buckle", P::Box(), m.brass, {0.0f, 0.02f, 0.14f}, {0.09f, 0.07f, 0.03f});
    P::Part(hips, "Skirt", P::Cone(), m.tunic, {0.0f, -0.05f, 0.0f}, {0.46f, 0.5f, 0.32f});
    P::Part(hips, "SkirtHem", P::Cylinder(), m.tunicDark, {0.0f, -0.17f, 0.0f}, {0.44f, 0.05f, 0.31f});
    BuildLeg(hips, -1.0f, m);
    BuildLeg(hips, 1.0f, m);

    SceneObject& torso = P::Pivot(hips, "Torso", {0.0f, 0.08f, 0.0f});
    P::Part(torso, "Chest", P::Box(), m.tunic, {0.0f, 0.22f, 0.0f}, {0.46f, 0.42f, 0.26f});
    P::Part(torso, "Waist", P::Cylinder(), m.tunic, {0.0f, 0.02f, 0.0f}, {0.38f, 0.12f, 0.24f});
    P::Part(torso, "Breastplate", P::Box(), m.silver, {0.0f, 0.27f, 0.1f}, {0.4f, 0.3f, 0.1f}, {-6.0f, 0.0f, 0.0f});
    P::Part(torso, "Rivets", P::Box(), m.brass, {0.0f, 0.38f, 0.16f}, {0.26f, 0.03f, 0.02f}, {-6.0f, 0.0f, 0.0f});
    // Tilted 38 degrees to run diagonally, and 1 cm deeper than the chest so that it shows by 5 mm
    // in front and behind.
    P::Part(torso, "Strap", P::Box(), m.leather, {0.0f, 0.28f, 0.0f}, {0.45f, 0.05f, 0.27f}, {0.0f, 0.0f, 38.0f});
    BuildHead(torso, m);
    BuildArm(torso, -1.0f, m);
    // Only the right hand is kept, since it holds the hammer.
    SceneObject& handR = BuildArm(torso, 1.0f, m);
    SceneObject* hammerHead = nullptr;
    SceneObject& hammer = BuildHammer(handR, m, hammerHead);

    // The swing's reach in front of the chest and the slam's reach on the ground ahead.
    engine::SphereCollider& swing = AddVolume(hero, "SwingVolume", "PlayerWeapon", {0.0f, 1.0f, 0.7f}, 2.0f);
    engine::SphereCollider& slam = AddVolume(hero, "SlamVolume", "HitGroundWeapon", {0.0f, 0.5f, 1.0f}, 2.5f);

    engine::ParticleSystem& slash = AddSlashEffect(hero, {0.0f, 1.15f, 0.35f});
    engine::ParticleSystem& ground = AddGroundSlamEffect(hero, {0.0f, 0.05f, 0.9f});
    engine::ParticleSystem& hit = AddHitFlashEffect(hero, {0.0f, 1.25f, 0.15f});
    SceneObject& chest = P::Pivot(hero, "Target0", {0.0f, 1.3f, 0.0f});
    SceneObject& lines = P::Pivot(hero, "LinesRoot", engine::kVecZero);

    auto& player = hero.AddComponent<PlayerController>();
    // Replaces the whole list, so the attacks and their order are those of kHeroAttacks.
    player.AttackTrigger.assign(std::begin(kHeroAttacks), std::end(kHeroAttacks));
    player.psSlash = slash;
    // BuildHammer must have run, as it fills in hammerHead and adds the collider fetched here.
    player.weaponCollider = *hammerHead->GetComponent<engine::BoxCollider>();
    player.weaponSphereCollider = swing;
    player.hitGroundCollider = slam;
    player.psHitGround = ground;
    player.psHit = hit;
    // The hammer's own pivot, not its head, so handle and head turn together about the grip.
    player.propToSpin = hammer.GetTransform();
    player.hand = handR.GetTransform();
    player.target_0 = chest.GetTransform();
    player.linesRoot = lines.GetTransform();
    player.enemyLayer = layers::kEnemyMask;

    // Ownership of the finished tree passes to the template store. This comes last so that the
    // hero is stored complete.
    world.Templates().Add(std::move(root));
}

}  // namespace game
