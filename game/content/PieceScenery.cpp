/*
 * Turns the scenery generators on a piece's root into child objects: one drawn mesh per material,
 * a walkable ground collider and box obstacles. BuildPieceScenery validates the generators, then
 * passes one PieceScenery through them; they add triangles to batches shared by material, and
 * Finish makes the objects from these at the end. Along the way solid shapes go through Solid,
 * which tests them against the path's corridor and remembers the first that enters it. SetSource
 * and SetPlacement must be current before a shape is added, since they name the culprit in the
 * error.
 */
#include "game/content/PieceScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GroundGenerator.h"
#include "game/content/Layers.h"
#include "game/content/SceneryGenerator.h"
#include "game/data/PieceProperties.h"

namespace game {

using engine::Vec3;
using P = PartBuilder;

namespace {
// A handful of boulder shapes shared by every piece.
std::shared_ptr<const engine::Mesh> BoulderShape(int index) {
    // Built on the first call and kept for the life of the program, so later boulders cost no new
    // rock meshes.
    static const std::array<std::shared_ptr<const engine::Mesh>, 5> shapes = {
        P::Rock(11), P::Rock(23), P::Rock(37), P::Rock(41), P::Rock(59)};
    return shapes[static_cast<std::size_t>(index) % shapes.size()];
}
// A length in metres to a tenth, for messages.
std::string Metres(float x) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << x;
    return text.str();
}
}  // namespace

PieceScenery::PieceScenery(engine::SceneObject& root, float length, std::vector<engine::Vec2> profile,
                           float pathBend)
    : root_(root), length_(length), profile_(std::move(profile)), pathBend_(pathBend) {
    // With two corners guaranteed here, GroundY, MinY and MaxY can read front() and back() without
    // a check.
    if (profile_.empty()) profile_ = {{0.0f, 0.0f}, {length_, 0.0f}};
}

// Height of the profile at z by linear interpolation, held level beyond both ends. With corners
// (0, 0) and (10, 2), z = 5 gives 1, z = -3 gives 0 and z = 12 gives 2.
float PieceScenery::GroundY(float z) const {
    if (z <= profile_.front().x) return profile_.front().y;
    for (std::size_t i = 1; i < profile_.size(); ++i) {
        if (z <= profile_[i].x) {
            const engine::Vec2& a = profile_[i - 1];
            const engine::Vec2& b = profile_[i];
            // The earlier tests have shown that z lies above a.x and not above b.x, so the divisor
            // is positive.
            return a.y + (b.y - a.y) * (z - a.x) / (b.x - a.x);
        }
    }
    return profile_.back().y;
}

// The profile is straight between corners, so its extremes lie at corners and no point between
// them needs a look.
float PieceScenery::MinY() const {
    float y = profile_.front().y;
    for (const engine::Vec2& p : profile_) y = std::min(y, p.y);
    return y;
}

float PieceScenery::MaxY() const {
    float y = profile_.front().y;
    for (const engine::Vec2& p : profile_) y = std::max(y, p.y);
    return y;
}

// One full sine wave over the piece: the offset is 0 at both ends, so the paths of neighbouring
// pieces meet. With a bend of 0.8 and a length of 40, x is 0.8 at z = 10, 0 at z = 20 and -0.8 at
// z = 30. The length must not be 0, which BuildPieceScenery ensures.
float PieceScenery::PathX(float z) const {
    return pathBend_ * std::sin(2.0f * engine::kPi * z / length_);
}

// The bounds are exclusive, so a point exactly on the corridor's side or end is outside it. Height
// is measured from the ground at the point's own z, so the band climbs with the slope.
bool PieceScenery::InCorridor(const Vec3& point) const {
    const PathCorridor& c = corridor_;
    if (c.halfWidth <= 0.0f || point.z <= c.z0 || point.z >= c.z1) return false;
    if (std::fabs(point.x - PathX(point.z)) >= c.halfWidth) return false;
    const float ground = GroundY(point.z);
    return point.y > ground + kCorridorFloor && point.y < ground + kCorridorTop;
}

// Tests a solid against the corridor; box is the matrix that carries a 1 m cube centred on the
// origin to the solid's place in the piece. It adds nothing to the scene. After the first breach
// further calls return at once, so the error names the earliest culprit.
void PieceScenery::Solid(const engine::Mat4& box) {
    if (corridor_.halfWidth <= 0.0f || !breach_.first.empty()) return;
    // Most solids stand well clear of the corridor (the cliffs, the pines off the path): a box
    // whose bounds miss the corridor's bounds has no sample inside it, and sampling every solid
    // of every piece was a third of the program's start. The margin covers rounding.
    {
        Vec3 low(std::numeric_limits<float>::max());
        Vec3 high(std::numeric_limits<float>::lowest());
        // The three low bits of corner choose the signs of x, y and z: corner 5 (binary 101) is
        // (0.5, -0.5, 0.5).
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec4 local((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                                     (corner & 4) != 0 ? 0.5f : -0.5f, 1.0f);
            const Vec3 at = Vec3(box * local);
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        constexpr float kMargin = 1e-3f;
        // The centre line never strays further than the bend from x = 0, so a bend of 0.8 and a
        // half width of 2 give a reach of 2.801. This bounds the whole corridor, not the path at
        // the solid's own z; a box that passes here may still prove clear when sampled.
        const float reach = std::fabs(pathBend_) + corridor_.halfWidth + kMargin;
        if (high.z < corridor_.z0 - kMargin || low.z > corridor_.z1 + kMargin || high.x < -reach ||
            low.x > reach || high.y < MinY() + kCorridorFloor - kMargin ||
            low.y > MaxY() + kCorridorTop + kMargin) {
            return;
        }
    }
    // The box's surface, sampled every 0.2 m or closer: a box that enters the corridor without
    // holding all of it crosses it with a face, and the corridor is far thicker than that.
    constexpr float kSpacing = 0.2f;
    // The matrix columns are the cube's axes after scaling and turning, so their lengths are the
    // box's edges in metres.
    const std::array<float, 3> edges = {glm::length(Vec3(box[0])), glm::length(Vec3(box[1])),
                                        glm::length(Vec3(box[2]))};
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // A 0.5 m edge gives 1 + ceil(2.5) = 4 steps of 0.125 m. The added 1 also keeps the
        // divisors below above 0 for an edge of no length.
        const int nu = 1 + static_cast<int>(std::ceil(edges[static_cast<std::size_t>(u)] / kSpacing));
        const int nv = 1 + static_cast<int>(std::ceil(edges[static_cast<std::size_t>(v)] / kSpacing));
        for (float side : {-0.5f, 0.5f}) {
            for (int i = 0; i <= nu; ++i) {
                for (int j = 0; j <= nv; ++j) {
                    Vec3 local(0.0f);
                    local[axis] = side;
                    local[u] = static_cast<float>(i) / static_cast<float>(nu) - 0.5f;
                    local[v] = static_cast<float>(j) / static_cast<float>(nv) - 0.5f;
                    const Vec3 at = Vec3(box * engine::Vec4(local, 1.0f));
                    if (!InCorridor(at)) continue;
                    // The path stored first doubles as the flag that a breach happened, here and
                    // in BuildPieceScenery, so the source must not be empty when solids are added.
                    breach_ = {source_ + (placement_.empty() ? "" : "/" + placement_),
                               "solid scenery stands in the path's walkable corridor at (" + Metres(at.x) +
                                   ", " + Metres(at.y) + ", " + Metres(at.z) + "), within " +
                                   Metres(corridor_.halfWidth) + " m of the path from z " +
                                   Metres(corridor_.z0) + " to " + Metres(corridor_.z1) +
                                   ": move it aside or narrow the GroundGenerator's corridor"};
                    return;
                }
            }
        }
    }
}

namespace {
// The name counts as part of the look: two materials of one colour but different names stay apart,
// because LayoutLook recolours by name. A property left out of this comparison would be lost, as
// the batch keeps the first material it was made with.
bool SameLook(const engine::Material& a, const engine::Material& b) {
    return a.color == b.color && a.mainTexture == b.mainTexture &&
           a.mainTextureOffset == b.mainTextureOffset && a.mainTextureScale == b.mainTextureScale &&
           a.shading == b.shading && a.blend == b.blend && a.doubleSided == b.doubleSided && a.fog == b.fog &&
           a.name == b.name;
}
}  // namespace

PartBuilder::Batch& PieceScenery::Batch(const engine::Material& material) {
    // A piece has a handful of materials and adds thousands of parts: a look-up by comparison,
    // not by the material's JSON form.
    for (auto& [look, batch] : batches_) {
        if (SameLook(look, material)) return batch;
    }
    return batches_.emplace_back(material, PartBuilder::Batch{}).second;
}

// The size goes to the collider and not to the object's scale. The counter gives each obstacle of
// the piece its own name.
void PieceScenery::Obstacle(const Vec3& center, const Vec3& size, float yaw) {
    engine::SceneObject& object =
        P::Pivot(root_, "Obstacle" + std::to_string(obstacles_++), center, {0.0f, yaw, 0.0f});
    object.SetLayer(layers::kObstacle);
    object.AddComponent<engine::BoxCollider>().size = size;
    Solid(P::PoseMatrix(center, {0.0f, yaw, 0.0f}, size));
}

// Draws the rock and tests its box against the corridor, but adds no collider; blocking characters
// takes a separate Obstacle. Each boulder takes one draw from dice, so adding or reordering
// boulders changes what the same seed yields afterwards.
void PieceScenery::Boulder(engine::Random& dice, const engine::Material& material, const Vec3& position,
                           const Vec3& size, const Vec3& euler) {
    Batch(material).Add(BoulderShape(dice.Range(0, 5)), position, size, euler);
    Solid(P::PoseMatrix(position, euler, size));
}

void PieceScenery::Pine(engine::Random& dice, const PineLook& look, const Vec3& foot, float height,
                        bool obstacle) {
    // The proportions below are for a 4 m pine and s scales them: at 8 m, s is 2 and the trunk is
    // 2 m tall and 0.7 m wide.
    const float s = height / 4.0f;
    Batch(look.trunk).Add(P::Cylinder(), foot + Vec3{0.0f, 0.5f * s, 0.0f}, {0.35f * s, 1.0f * s, 0.35f * s});
    Solid(
        P::PoseMatrix(foot + Vec3{0.0f, 0.5f * s, 0.0f}, engine::kVecZero, {0.35f * s, 1.0f * s, 0.35f * s}));
    // Each tier: width, height and the height of its centre, in quarters of the pine's height.
    const std::array<Vec3, 3> tiers = {Vec3{2.6f, 1.6f, 1.5f}, Vec3{2.0f, 1.4f, 2.4f},
                                       Vec3{1.3f, 1.3f, 3.25f}};
    // Centres and heights make the tiers overlap: for a 4 m pine they span 0.7 to 2.3, 1.7 to 3.1
    // and 2.6 to 3.9 m above the foot.
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const Vec3& t = tiers[i];
        const Vec3 centre = foot + Vec3{0.0f, t.z * s, 0.0f}, size{t.x * s, t.y * s, t.x * s};
        Batch(i % 2 == 0 ? look.needles : look.needlesLight)
            .Add(P::Cone(), centre, size, {0.0f, dice.Range(0.0f, 45.0f), 0.0f});
        // The tier's lower half, where the cone is widest (its tip is no wall): an octagon in its
        // round foot, as two squares turned 45 degrees apart.
        for (float turn : {0.0f, 45.0f}) {
            // A square of side 0.7071 times the diameter has its corners on the circle: a 2.6 m
            // tier gives sides of 1.84 m. Lowering the centre by a quarter of the height makes the
            // half-height box run from the tier's foot to its middle.
            Solid(P::PoseMatrix(centre - Vec3{0.0f, 0.25f * size.y, 0.0f}, {0.0f, turn, 0.0f},
                                {0.7071f * size.x, 0.5f * size.y, 0.7071f * size.z}));
        }
    }
    // The collider is 3 m tall whatever the pine's height, hence the fixed 1.5 m lift that rests
    // it on the foot; just its width follows s.
    if (obstacle) Obstacle(foot + Vec3{0.0f, 1.5f, 0.0f}, {0.8f * s, 3.0f, 0.8f * s});
}

// Call once, after the last generator: triangles added to the walkable mesh or a batch later would
// not reach the scene.
void PieceScenery::Finish() {
    if (!walk_.triangles.empty()) {
        engine::SceneObject& ground = P::Pivot(root_, "Ground", engine::kVecZero);
        ground.SetLayer(layers::kWalkable);
        ground.AddComponent<engine::MeshCollider>().mesh = walk_;
    }
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const auto& [material, batch] = batches_[i];
        std::string name = material.name.empty() ? "Scenery" + std::to_string(i) : material.name;
        // Two looks may share a name, or a material may be called like an existing child; the
        // batch's index then tells them apart, as in "grass 3".
        if (root_.FindChild(name) != nullptr) name += " " + std::to_string(i);
        batch.AddTo(root_, name, material);
    }
}

namespace {
// The solid colliders that the piece's file gives its children (a bridge's railing): every one
// that is no trigger and not on the Walkable layer. The root's own space is the template's.
void AddSolidChildren(PieceScenery& scenery, const engine::SceneObject& root, const std::string& jsonPath) {
    // Undoes the root's own placement, so that colliders are tested in the piece's axes, where the
    // profile and corridor are given.
    const engine::Mat4 toRoot = glm::inverse(root.GetTransform().LocalToWorld());
    const std::function<void(const engine::Transform&, const std::string&)> visit =
        [&](const engine::Transform& parent, const std::string& at) {
            const auto& children = parent.Children();
            for (std::size_t i = 0; i < children.size(); ++i) {
                const engine::SceneObject& child = children[i]->Owner();
                const std::string path = at + "/children/" + std::to_string(i);
                for (const auto& component : child.Components()) {
                    const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
                    if (collider == nullptr || collider->isTrigger || child.Layer() == layers::kWalkable)
                        continue;
                    const engine::ColliderShape shape = collider->Shape();
                    // A mesh collider has no box to sample, so it is left out of the corridor
                    // test.
                    if (shape.kind == engine::ColliderShape::Kind::Mesh) continue;
                    // Round shapes are tested by their enclosing box: a capsule of radius 0.3 and
                    // height 1.8 becomes 0.6 x 1.8 x 0.6, a sphere of radius 0.5 a 1 m cube.
                    const Vec3 size =
                        shape.kind == engine::ColliderShape::Kind::Box
                            ? shape.size
                            : Vec3{2.0f * shape.radius,
                                   shape.kind == engine::ColliderShape::Kind::Capsule ? shape.height
                                                                                      : 2.0f * shape.radius,
                                   2.0f * shape.radius};
                    scenery.SetSource(path);
                    scenery.Solid(toRoot * children[i]->LocalToWorld() *
                                  P::PoseMatrix(shape.center, engine::kVecZero, size));
                }
                visit(*children[i], path);
            }
        };
    visit(root.GetTransform(), jsonPath);
}
}  // namespace

// Builds the scenery of one piece under root, or throws ContentError with the JSON path of the
// fault. Every generator is checked before the first one runs, so a bad field is reported before
// anything is added to the root.
void BuildPieceScenery(engine::SceneObject& root, const std::string& fileName, const std::string& jsonPath) {
    std::vector<std::pair<std::size_t, const SceneryGenerator*>> generators;
    const GroundGenerator* ground = nullptr;
    for (std::size_t i = 0; i < root.Components().size(); ++i) {
        const auto* generator = dynamic_cast<const SceneryGenerator*>(root.Components()[i].get());
        if (generator == nullptr) continue;
        const std::string at = jsonPath + "/components/" + std::to_string(i);
        if (const auto fault = generator->Fault())
            throw engine::ContentError(fileName, at + "/" + fault->field, fault->problem);
        if (const auto* g = dynamic_cast<const GroundGenerator*>(generator)) {
            if (ground != nullptr)
                throw engine::ContentError(fileName, at, "a piece has one GroundGenerator");
            ground = g;
        }
        generators.emplace_back(i, generator);
    }
    // A root without generators is left as it is and needs no PieceProperties.
    if (generators.empty()) return;
    const auto* properties = root.GetComponent<PieceProperties>();
    if (properties == nullptr || properties->Length <= 0.0f) {
        throw engine::ContentError(
            fileName, jsonPath + "/components",
            "scenery generators need a PieceProperties with a Length above 0 on the piece's root");
    }
    // Without a GroundGenerator the piece gets flat ground at height 0 and a straight path.
    PieceScenery scenery(root, properties->Length, ground ? ground->profile : std::vector<engine::Vec2>{},
                         ground ? ground->pathBend : 0.0f);
    if (ground != nullptr) scenery.SetCorridor(ground->Corridor(properties->Length));
    // Must come before the generators run: they add children of their own, which would be tested
    // again here under paths that the file does not have.
    AddSolidChildren(scenery, root, jsonPath);
    for (const auto& [index, generator] : generators) {
        scenery.SetSource(jsonPath + "/components/" + std::to_string(index));
        // Clears what the previous generator may have set, or its placement would be appended to
        // this one's path in an error.
        scenery.SetPlacement("");
        generator->Generate(scenery);
    }
    // Checked before Finish, so a piece with a blocked corridor fails without its merged meshes
    // and ground collider being made.
    if (const auto& [at, problem] = scenery.CorridorBreach(); !at.empty())
        throw engine::ContentError(fileName, at, problem);
    scenery.Finish();
}

}  // namespace game
