/*
 * Turns the generator components on a piece's root into ground, obstacles and merged scenery.
 * BuildPieceScenery first collects and checks the generators, then lets each one write into a
 * shared PieceScenery, and calls Finish last. Drawn parts gather in one batch per material and
 * walkable triangles in one mesh, and both reach the root only in Finish. Obstacle boxes become
 * children as soon as they are requested.
 */
#include "game/content/PieceScenery.h"

#include <algorithm>
#include <array>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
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
    static const std::array<std::shared_ptr<const engine::Mesh>, 5> shapes = {
        P::Rock(11), P::Rock(23), P::Rock(37), P::Rock(41), P::Rock(59)};
    // The modulo keeps every index inside the array, whatever the dice return.
    return shapes[static_cast<std::size_t>(index) % shapes.size()];
}
}  // namespace

PieceScenery::PieceScenery(engine::SceneObject& root, float length, std::vector<engine::Vec2> profile,
                           float pathBend)
    : root_(root), length_(length), profile_(std::move(profile)), pathBend_(pathBend) {
    // GroundY, MinY and MaxY read the first corner unchecked, so the profile must never be empty.
    if (profile_.empty()) profile_ = {{0.0f, 0.0f}, {length_, 0.0f}};
}

// Holds the end heights outside the profile and interpolates inside it: between (0, 0) and (10,
// 2), z = 5 gives 1. Two corners at the same z do not divide by zero, because a segment is reached
// only when z is greater than a.x, and it is used only when z is at most b.x.
float PieceScenery::GroundY(float z) const {
    if (z <= profile_.front().x) return profile_.front().y;
    for (std::size_t i = 1; i < profile_.size(); ++i) {
        if (z <= profile_[i].x) {
            const engine::Vec2& a = profile_[i - 1];
            const engine::Vec2& b = profile_[i];
            return a.y + (b.y - a.y) * (z - a.x) / (b.x - a.x);
        }
    }
    return profile_.back().y;
}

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

float PieceScenery::PathX(float z) const {
    // One full sine wave over the piece, so the offset is 0 at both ends and neighbours line up.
    // With length 20 and bend 1.5 it is 1.5 at z = 5, 0 at z = 10 and -1.5 at z = 15.
    return pathBend_ * std::sin(2.0f * engine::kPi * z / length_);
}

PartBuilder::Batch& PieceScenery::Batch(const engine::Material& material) {
    const std::string key = engine::FieldCodec<engine::Material>::Dump(material).dump();
    // emplace leaves an existing entry alone, so the new index counts only for a material not seen
    // before. The returned reference points into a vector: use it at once, since a later call with
    // a new material may move the batches.
    const auto [found, added] = batchIndex_.emplace(key, batches_.size());
    if (added) batches_.emplace_back(material, PartBuilder::Batch{});
    return batches_[found->second].second;
}

void PieceScenery::Obstacle(const Vec3& center, const Vec3& size, float yaw) {
    engine::SceneObject& object =
        P::Pivot(root_, "Obstacle" + std::to_string(obstacles_++), center, {0.0f, yaw, 0.0f});
    // Pivot gave the object the root's layer, so the obstacle layer has to be set afterwards.
    object.SetLayer(layers::kObstacle);
    object.AddComponent<engine::BoxCollider>().size = size;
}

void PieceScenery::Boulder(engine::Random& dice, const engine::Material& material, const Vec3& position,
                           const Vec3& size, const Vec3& euler) {
    Batch(material).Add(BoulderShape(dice.Range(0, 5)), position, size, euler);
}

void PieceScenery::Pine(engine::Random& dice, const PineLook& look, const Vec3& foot, float height,
                        bool obstacle) {
    // The proportions are drawn for a pine 4 m tall. At height 8, s is 2, and the top cone,
    // centred at 6.5 and 2.6 tall, ends at 7.8.
    const float s = height / 4.0f;
    Batch(look.trunk).Add(P::Cylinder(), foot + Vec3{0.0f, 0.5f * s, 0.0f}, {0.35f * s, 1.0f * s, 0.35f * s});
    // Each tier: width, height and the height of its centre, in quarters of the pine's height.
    const std::array<Vec3, 3> tiers = {Vec3{2.6f, 1.6f, 1.5f}, Vec3{2.0f, 1.4f, 2.4f},
                                       Vec3{1.3f, 1.3f, 3.25f}};
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const Vec3& t = tiers[i];
        // The middle tier takes the lighter shade. Turns up to 45 degrees cover every distinct
        // look, as the cone has eight sides.
        Batch(i % 2 == 0 ? look.needles : look.needlesLight)
            .Add(P::Cone(), foot + Vec3{0.0f, t.z * s, 0.0f}, {t.x * s, t.y * s, t.x * s},
                 {0.0f, dice.Range(0.0f, 45.0f), 0.0f});
    }
    // The box widens with the pine but stays 3 m tall, from the foot up.
    if (obstacle) Obstacle(foot + Vec3{0.0f, 1.5f, 0.0f}, {0.8f * s, 3.0f, 0.8f * s});
}

void PieceScenery::Finish() {
    if (!walk_.triangles.empty()) {
        engine::SceneObject& ground = P::Pivot(root_, "Ground", engine::kVecZero);
        ground.SetLayer(layers::kWalkable);
        ground.AddComponent<engine::MeshCollider>().mesh = walk_;
    }
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const auto& [material, batch] = batches_[i];
        std::string name = material.name.empty() ? "Scenery" + std::to_string(i) : material.name;
        // Materials that differ may carry the same name; the batch index keeps the child names
        // apart, as in "Rock 3".
        if (root_.FindChild(name) != nullptr) name += " " + std::to_string(i);
        batch.AddTo(root_, name, material);
    }
}

void BuildPieceScenery(engine::SceneObject& root, const std::string& fileName, const std::string& jsonPath) {
    std::vector<std::pair<std::size_t, const SceneryGenerator*>> generators;
    const GroundGenerator* ground = nullptr;
    for (std::size_t i = 0; i < root.Components().size(); ++i) {
        const auto* generator = dynamic_cast<const SceneryGenerator*>(root.Components()[i].get());
        if (generator == nullptr) continue;
        // The index counts all components, not just generators, so the error path matches the
        // position in the JSON list.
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
    if (generators.empty()) return;
    const auto* properties = root.GetComponent<PieceProperties>();
    if (properties == nullptr || properties->Length <= 0.0f) {
        throw engine::ContentError(
            fileName, jsonPath + "/components",
            "scenery generators need a PieceProperties with a Length above 0 on the piece's root");
    }
    PieceScenery scenery(root, properties->Length, ground ? ground->profile : std::vector<engine::Vec2>{},
                         ground ? ground->pathBend : 0.0f);
    // Generating starts only after every check has passed, so a fault adds nothing to the root.
    // Component order decides the order of the batches.
    for (const auto& [index, generator] : generators) generator->Generate(scenery);
    scenery.Finish();
}

}  // namespace game
