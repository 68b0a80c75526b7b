/*
 * Assembles enemy bodies from primitive shapes and stores them as templates in the world. Each
 * builder fills in a set of proportions and colours, creates a root, lets the shared figure code
 * hang hips, legs, torso, head and arms on it, puts gear on the joints it gets back, and hands the
 * root over for its collider, shadow and head point. Joints are empty pivots with the visible
 * parts beneath them, so turning a joint carries everything below it. The root changes owner in
 * the last step, so gear has to be attached before that.
 */
#include "game/content/EnemyModels.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/BlobShadow.h"
#include "game/content/Layers.h"
#include "game/content/Palette.h"
#include "game/content/PartBuilder.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;
using P = PartBuilder;

// What tells one kind from another: its build and its colours. Lengths in metres for a body
// of size 1; size scales the whole figure.
struct Build {
    float size = 1.0f;
    float hips = 0.85f;       // hip joint height
    float torsoWidth = 0.5f;
    float torsoDepth = 0.32f;
    float torsoHeight = 0.42f;
    float headSize = 0.32f;
    float limb = 0.14f;       // arm and leg thickness
    Vec4 skin = palette::kOliveSkin;
    Vec4 cloth = palette::kGruntCloth;
    Vec4 trim = palette::kLeather;
};

// The joints that gear is attached to. The pointers own nothing: the objects belong to the root's
// tree and live as long as it does.
struct Body {
    SceneObject* root = nullptr;
    SceneObject* head = nullptr;
    SceneObject* handL = nullptr;
    SceneObject* handR = nullptr;
};

// Builds a chain of shoulder, elbow and wrist pivots, each part hanging down -Y from its joint
// with its centre half a length below. side is -1 for left and 1 for right; it mirrors the offset
// and the 12 degree outward splay. Returns the wrist pivot, where weapons go.
SceneObject& Arm(SceneObject& torso, const Build& b, float side, const engine::Material& skin,
                 const engine::Material& cloth) {
    const float k = b.size;
    const float upper = 0.3f * k, fore = 0.28f * k;
    SceneObject& arm = P::Pivot(torso, side < 0 ? "ArmL" : "ArmR",
                                {side * (0.5f * b.torsoWidth + 0.06f) * k, b.torsoHeight * 0.9f * k, 0.0f},
                                {-15.0f, 0.0f, side * 12.0f});
    P::Part(arm, "Shoulder", P::Sphere(), cloth, engine::kVecZero, Vec3(b.limb * 1.5f * k));
    P::Part(arm, "Upper", P::Cylinder(), skin, {0.0f, -0.5f * upper, 0.0f}, {b.limb * k, upper, b.limb * k});
    // The elbow's -35 degrees add to the shoulder's -15, so the forearm points about 50 degrees
    // forward of straight down.
    SceneObject& forearm = P::Pivot(arm, side < 0 ? "ForearmL" : "ForearmR", {0.0f, -upper, 0.0f}, {-35.0f, 0.0f, 0.0f});
    P::Part(forearm, "Fore", P::Cylinder(), skin, {0.0f, -0.5f * fore, 0.0f}, {b.limb * 0.95f * k, fore, b.limb * 0.95f * k});
    SceneObject& hand = P::Pivot(forearm, side < 0 ? "HandL" : "HandR", {0.0f, -fore, 0.0f});
    P::Part(hand, "Fist", P::Box(), skin, {0.0f, -0.04f * k, 0.0f}, Vec3(b.limb * 0.9f * k));
    return hand;
}

void Leg(SceneObject& hips, const Build& b, float side, const engine::Material& cloth, const engine::Material& boot) {
    const float k = b.size;
    // Thigh and shin together equal the hip height, so the feet reach the root's origin. For the
    // grunt that is 0.36 + 0.36 = 0.72; the slight splay lifts them by a few millimetres.
    const float thigh = 0.5f * b.hips * k, shin = 0.5f * b.hips * k;
    SceneObject& leg = P::Pivot(hips, side < 0 ? "LegL" : "LegR", {side * 0.25f * b.torsoWidth * k, 0.0f, 0.0f},
                                {0.0f, 0.0f, side * 5.0f});
    P::Part(leg, "Thigh", P::Cylinder(), cloth, {0.0f, -0.5f * thigh, 0.0f}, {b.limb * 1.25f * k, thigh, b.limb * 1.25f * k});
    SceneObject& lower = P::Pivot(leg, side < 0 ? "ShinL" : "ShinR", {0.0f, -thigh, 0.0f});
    P::Part(lower, "Shin", P::Cylinder(), boot, {0.0f, -0.45f * shin, 0.0f}, {b.limb * 1.15f * k, shin * 0.9f, b.limb * 1.15f * k});
    // The box is 0.08 thick and centred 0.04 above the end of the shin, which puts the sole
    // exactly at that end.
    P::Part(lower, "Foot", P::Box(), boot, {0.0f, -shin + 0.04f * k, 0.05f * k}, {b.limb * 1.2f * k, 0.08f * k, b.limb * 2.0f * k});
}

// Adds the body to the root without taking ownership; the caller keeps the root for the steps that
// follow. Each joint's offset is relative to its parent, so the height of the head is the sum of
// the offsets above the feet.
Body Figure(std::unique_ptr<SceneObject>& root, const Build& b) {
    const float k = b.size;
    const engine::Material skin = P::Flat(b.skin, "skin");
    const engine::Material cloth = P::Flat(b.cloth, "cloth");
    const engine::Material trim = P::Flat(b.trim, "trim");
    const engine::Material eyes = P::Flat(palette::kEnemyEyes, "eyes");
    const engine::Material dark = P::Flat(palette::kHair, "dark");

    SceneObject& hips = P::Pivot(*root, "Hips", {0.0f, b.hips * k, 0.0f});
    P::Part(hips, "Belt", P::Cylinder(), trim, {0.0f, 0.03f * k, 0.0f}, {b.torsoWidth * 0.95f * k, 0.1f * k, b.torsoDepth * k});
    P::Part(hips, "Loincloth", P::Box(), cloth, {0.0f, -0.12f * k, 0.06f * k}, {b.torsoWidth * 0.55f * k, 0.22f * k, 0.06f * k});
    Leg(hips, b, -1.0f, cloth, trim);
    Leg(hips, b, 1.0f, cloth, trim);

    // This 0.08 is counted again in the height worked out by Finish; change both together.
    SceneObject& torso = P::Pivot(hips, "Torso", {0.0f, 0.08f * k, 0.0f});
    P::Part(torso, "Chest", P::Box(), skin, {0.0f, 0.5f * b.torsoHeight * k, 0.0f},
            {b.torsoWidth * k, b.torsoHeight * k, b.torsoDepth * k});
    // Slightly wider and deeper than the chest, so its faces cover the skin instead of coinciding
    // with it. The strap is larger again and lies over the vest.
    P::Part(torso, "Vest", P::Box(), cloth, {0.0f, 0.42f * b.torsoHeight * k, 0.0f},
            {b.torsoWidth * 1.04f * k, b.torsoHeight * 0.7f * k, b.torsoDepth * 1.06f * k});
    P::Part(torso, "Strap", P::Box(), trim, {0.0f, 0.55f * b.torsoHeight * k, 0.0f},
            {b.torsoWidth * 1.08f * k, 0.06f * k, b.torsoDepth * 1.1f * k}, {0.0f, 0.0f, -35.0f});

    SceneObject& head = P::Pivot(torso, "Head", {0.0f, b.torsoHeight * k, 0.02f * k});
    // The features of the head are fractions of h, so they keep their places at any head size.
    const float h = b.headSize * k;
    P::Part(head, "Skull", P::Box(), skin, {0.0f, 0.5f * h, 0.0f}, {h, h * 0.95f, h * 0.95f});
    P::Part(head, "Jaw", P::Box(), skin, {0.0f, 0.18f * h, 0.1f * h}, {h * 1.05f, h * 0.4f, h * 0.85f});
    P::Part(head, "Brow", P::Box(), dark, {0.0f, 0.72f * h, 0.47f * h}, {h * 0.9f, h * 0.12f, h * 0.1f});
    // The skull's front is at 0.475 h and the eyes reach 0.505 h, so they stand just proud of the
    // face.
    P::Part(head, "EyeL", P::Box(), eyes, {-0.22f * h, 0.6f * h, 0.48f * h}, {h * 0.16f, h * 0.1f, h * 0.05f});
    P::Part(head, "EyeR", P::Box(), eyes, {0.22f * h, 0.6f * h, 0.48f * h}, {h * 0.16f, h * 0.1f, h * 0.05f});
    P::Part(head, "Nose", P::Box(), skin, {0.0f, 0.45f * h, 0.52f * h}, {h * 0.22f, h * 0.25f, h * 0.15f});
    const engine::Material tusk = P::Flat(palette::kHorn, "tusk");
    P::Part(head, "TuskL", P::Cone(), tusk, {-0.3f * h, 0.38f * h, 0.5f * h}, {h * 0.1f, h * 0.22f, h * 0.1f});
    P::Part(head, "TuskR", P::Cone(), tusk, {0.3f * h, 0.38f * h, 0.5f * h}, {h * 0.1f, h * 0.22f, h * 0.1f});
    P::Part(head, "EarL", P::Cone(), skin, {-0.58f * h, 0.6f * h, 0.0f}, {h * 0.2f, h * 0.4f, h * 0.12f}, {0.0f, 0.0f, 70.0f});
    P::Part(head, "EarR", P::Cone(), skin, {0.58f * h, 0.6f * h, 0.0f}, {h * 0.2f, h * 0.4f, h * 0.12f}, {0.0f, 0.0f, -70.0f});

    Body body;
    body.root = root.get();
    body.head = &head;
    body.handL = &Arm(torso, b, -1.0f, skin, cloth);
    body.handR = &Arm(torso, b, 1.0f, skin, cloth);
    return body;
}

// The root's collider, shadow and head point, sized to the figure.
void Finish(engine::World& world, std::unique_ptr<SceneObject> root, const Build& b) {
    const float k = b.size;
    // Adds up the joint offsets and the head. The grunt gives 0.72 + 0.08 + 0.46 + 0.34 = 1.6 m;
    // the boss gives 1.63 * 2 = 3.26 m, with helmet and horns rising above the capsule.
    const float height = (b.hips + 0.08f + b.torsoHeight + b.headSize) * k;
    auto& capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.5f * b.torsoWidth * k + 0.1f * k;
    capsule.height = height;
    capsule.center = {0.0f, 0.5f * height, 0.0f};
    root->AddComponent<engine::BlobShadow>().radius = 0.6f * b.torsoWidth * k + 0.3f * k;
    // A child of the root, not of the head, so it stays put when a clip moves the head joint.
    P::Pivot(*root, "HeadPos", {0.0f, height + 0.3f * k, 0.0f});
    // Ownership passes to the template store here and root is empty afterwards, so this has to
    // stay last.
    world.Templates().Add(std::move(root));
}

// The template is owned by the returned pointer alone until Finish stores it.
std::unique_ptr<SceneObject> Root(engine::World& world, const char* name) {
    std::unique_ptr<SceneObject> root = world.CreateTemplate(name);
    root->SetLayer(layers::kEnemy);
    root->SetTag("Enemy");
    return root;
}

// A knobbly club held upright in the fist: a tapered cylinder with iron studs.
void Club(SceneObject& hand, float k, float length) {
    const engine::Material wood = P::Flat(palette::kClubWood, "club");
    const engine::Material iron = P::Flat(palette::kIron, "iron");
    // The quarter turn lays the club's length along the hand's +Z. The arm's forward bend of about
    // 50 degrees then tilts that direction upwards.
    SceneObject& club = P::Pivot(hand, "Weapon", {0.0f, -0.06f * k, 0.0f}, {90.0f, 0.0f, 0.0f});
    P::Part(club, "Grip", P::Cylinder(), wood, {0.0f, 0.1f * length, 0.0f}, {0.08f * k, 0.4f * length, 0.08f * k});
    // The grip covers -0.1 to 0.3 of the length and the head 0.27 to 0.97, so the two overlap and
    // leave no gap.
    P::Part(club, "Head", P::Cone(), wood, {0.0f, 0.62f * length, 0.0f}, {0.26f * k, 0.7f * length, 0.26f * k}, {180.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f;
        // The angle a serves twice: it places the stud around the head and turns it to face
        // outwards. At 90 degrees the stud sits at x = 0.1 k, z = 0.
        P::Part(club, "Stud", P::Box(), iron, {0.1f * k * std::sin(a * engine::kDegToRad), 0.8f * length, 0.1f * k * std::cos(a * engine::kDegToRad)},
                Vec3(0.06f * k), {45.0f, a, 0.0f});
    }
}

// Lengths are fixed in metres with no size factor, so it fits a body of size 1.
void Axe(SceneObject& hand, const char* name) {
    const engine::Material wood = P::Flat(palette::kClubWood, "haft");
    const engine::Material steel = P::Flat(palette::kAxeSteel, "axe");
    SceneObject& axe = P::Pivot(hand, name, {0.0f, -0.06f, 0.0f}, {90.0f, 0.0f, 0.0f});
    P::Part(axe, "Haft", P::Cylinder(), wood, {0.0f, 0.22f, 0.0f}, {0.05f, 0.62f, 0.05f});
    P::Part(axe, "Blade", P::Box(), steel, {0.0f, 0.45f, 0.12f}, {0.03f, 0.22f, 0.2f});
    P::Part(axe, "Edge", P::Box(), steel, {0.0f, 0.45f, 0.22f}, {0.035f, 0.3f, 0.06f});
    P::Part(axe, "Poll", P::Box(), steel, {0.0f, 0.45f, -0.04f}, {0.06f, 0.08f, 0.08f});
}

// Sets no colours, so the grunt wears the defaults of Build.
void BuildGrunt(engine::World& world) {
    Build b;
    b.hips = 0.72f;
    b.torsoWidth = 0.6f;
    b.torsoDepth = 0.4f;
    b.torsoHeight = 0.46f;
    b.headSize = 0.34f;
    b.limb = 0.16f;
    std::unique_ptr<SceneObject> root = Root(world, kGruntTemplate);
    const Body body = Figure(root, b);
    Club(*body.handR, 1.0f, 0.8f);
    Finish(world, std::move(root), b);
}

void BuildAxeThrower(engine::World& world) {
    Build b;
    b.hips = 0.92f;
    b.torsoWidth = 0.4f;
    b.torsoDepth = 0.26f;
    b.torsoHeight = 0.44f;
    b.headSize = 0.28f;
    b.limb = 0.11f;
    b.cloth = palette::kThrowerCloth;
    std::unique_ptr<SceneObject> root = Root(world, kAxeThrowerTemplate);
    const Body body = Figure(root, b);
    // A headband in the cloth's colour.
    P::Part(*body.head, "Band", P::Box(), P::Flat(palette::kThrowerCloth, "band"), {0.0f, 0.72f * b.headSize, 0.0f},
            {b.headSize * 1.06f, b.headSize * 0.14f, b.headSize * 1.0f});
    Axe(*body.handR, "Weapon");
    // Named apart from the right-hand axe, so a lookup by name can tell the two.
    Axe(*body.handL, "WeaponL");
    Finish(world, std::move(root), b);
}

void BuildShieldBearer(engine::World& world) {
    Build b;
    b.hips = 0.8f;
    b.torsoWidth = 0.52f;
    b.torsoDepth = 0.34f;
    b.headSize = 0.31f;
    b.limb = 0.14f;
    b.cloth = {0.25f, 0.45f, 0.42f, 1.0f};  // teal
    std::unique_ptr<SceneObject> root = Root(world, kShieldBearerTemplate);
    const Body body = Figure(root, b);
    const engine::Material wood = P::Flat(palette::kPlank, "shield");
    const engine::Material iron = P::Flat(palette::kIron, "boss");
    // A round wooden shield on the left forearm, facing forward.
    SceneObject& shield = P::Pivot(*body.handL, "Weapon", {0.0f, 0.08f, 0.12f}, {90.0f, 0.0f, 0.0f});
    P::Part(shield, "Board", P::Cylinder(), wood, engine::kVecZero, {0.75f, 0.06f, 0.75f});
    // Wider than the board but thinner, 0.04 against 0.06, so the iron shows only as a band around
    // the edge.
    P::Part(shield, "Rim", P::Cylinder(), iron, {0.0f, -0.005f, 0.0f}, {0.8f, 0.04f, 0.8f});
    P::Part(shield, "Boss", P::Sphere(), iron, {0.0f, 0.05f, 0.0f}, {0.18f, 0.12f, 0.18f});
    Finish(world, std::move(root), b);
}

void BuildBoss(engine::World& world) {
    Build b;
    b.size = 2.0f;
    b.hips = 0.75f;
    b.torsoWidth = 0.62f;
    b.torsoDepth = 0.42f;
    b.torsoHeight = 0.48f;
    b.headSize = 0.32f;
    b.limb = 0.17f;
    b.skin = palette::kOliveSkinDark;
    b.cloth = palette::kBossCloth;
    b.trim = palette::kIron;
    std::unique_ptr<SceneObject> root = Root(world, kBossTemplate);
    const Body body = Figure(root, b);
    // A horned iron helmet.
    const float h = b.headSize * b.size;
    // h is the same value Figure uses for this head, 0.32 * 2 = 0.64 m, so the helmet's fractions
    // line up with the skull.
    const engine::Material iron = P::Flat(palette::kIron, "helmet");
    const engine::Material horn = P::Flat(palette::kHorn, "horn");
    P::Part(*body.head, "Helmet", P::Box(), iron, {0.0f, 0.9f * h, -0.02f * h}, {h * 1.14f, h * 0.32f, h * 1.06f});
    P::Part(*body.head, "Dome", P::Sphere(), iron, {0.0f, 1.02f * h, -0.02f * h}, {h * 1.05f, h * 0.55f, h * 1.0f});
    P::Part(*body.head, "Nasal", P::Box(), iron, {0.0f, 0.62f * h, 0.52f * h}, {h * 0.12f, h * 0.4f, h * 0.06f});
    P::Part(*body.head, "HornL", P::Cone(), horn, {-0.72f * h, 1.2f * h, 0.0f}, {h * 0.3f, h * 1.0f, h * 0.3f}, {0.0f, 0.0f, 38.0f});
    P::Part(*body.head, "HornR", P::Cone(), horn, {0.72f * h, 1.2f * h, 0.0f}, {h * 0.3f, h * 1.0f, h * 0.3f}, {0.0f, 0.0f, -38.0f});
    // The length is scaled here because Club applies k to thickness only: 1.1 * 2 gives 2.2 m.
    Club(*body.handR, b.size, 1.1f * b.size);
    Finish(world, std::move(root), b);
}

}  // namespace

void BuildEnemyModels(engine::World& world) {
    BuildGrunt(world);
    BuildAxeThrower(world);
    BuildShieldBearer(world);
    BuildBoss(world);
}

}  // namespace game
