#include "game/content/EnvironmentKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Layers.h"
#include "game/content/Palette.h"
#include "game/content/PartBuilder.h"
#include "game/data/PieceProperties.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;
using P = PartBuilder;

constexpr float kHalfWidth = kPieceWidth * 0.5f;
constexpr float kCliffInner = 7.0f;  // the cliffs' walls stand this far from the centre line
constexpr float kPathHalfWidth = 1.5f;

// The ground's height along the piece: (z, y) corners, z rising from 0 to the piece's length,
// straight between them.
struct ProfilePoint {
    float z;
    float y;
};

// A handful of boulder shapes shared by every piece.
std::shared_ptr<const engine::Mesh> RockShape(int index) {
    static const std::array<std::shared_ptr<const engine::Mesh>, 5> shapes = {
        P::Rock(11), P::Rock(23), P::Rock(37), P::Rock(41), P::Rock(59)};
    return shapes[static_cast<std::size_t>(index) % shapes.size()];
}

// Builds one piece template: batches of scenery by material (one draw call each), the walkable
// mesh, the obstacle boxes and the spawn points.
class PieceBuilder {
public:
    PieceBuilder(engine::World& world, const char* name, float length, std::vector<ProfilePoint> profile,
                 std::uint32_t seed)
        : world_(world), root_(world.CreateTemplate(name)), length_(length), profile_(std::move(profile)), dice_(seed) {}

    float Length() const { return length_; }
    engine::Random& Random() { return dice_; }

    float GroundY(float z) const {
        if (z <= profile_.front().z) return profile_.front().y;
        for (std::size_t i = 1; i < profile_.size(); ++i) {
            if (z <= profile_[i].z) {
                const ProfilePoint& a = profile_[i - 1];
                const ProfilePoint& b = profile_[i];
                return a.y + (b.y - a.y) * (z - a.z) / (b.z - a.z);
            }
        }
        return profile_.back().y;
    }
    float MinY() const {
        float y = profile_.front().y;
        for (const ProfilePoint& p : profile_) y = std::min(y, p.y);
        return y;
    }
    float MaxY() const {
        float y = profile_.front().y;
        for (const ProfilePoint& p : profile_) y = std::max(y, p.y);
        return y;
    }

    // The centre of the dirt path at z: a gentle bend that is straight where pieces meet.
    float PathX(float z) const { return pathBend_ * std::sin(2.0f * engine::kPi * z / length_); }
    void SetPathBend(float metres) { pathBend_ = metres; }

    // Walkable ground over the profile from x0 to x1 and z0 to z1: collision triangles on the
    // Walkable layer and, when visible, grass with a faint roughness off the path.
    void Ground(float x0, float x1, float z0, float z1, bool visible = true) {
        // Corners every ~2 m, and at every bend of the profile.
        std::vector<float> zs;
        for (float z = z0; z < z1 - 0.01f; z += 2.0f) zs.push_back(z);
        for (const ProfilePoint& p : profile_) {
            if (p.z > z0 && p.z < z1) zs.push_back(p.z);
        }
        zs.push_back(z1);
        std::sort(zs.begin(), zs.end());
        zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::fabs(a - b) < 0.05f; }), zs.end());
        std::vector<float> xs;
        for (float x = x0; x < x1 - 0.01f; x += 2.0f) xs.push_back(x);
        xs.push_back(x1);

        const auto collisionBase = static_cast<std::uint32_t>(walk_.vertices.size());
        for (float z : zs) {
            walk_.vertices.push_back({x0, GroundY(z), z});
            walk_.vertices.push_back({x1, GroundY(z), z});
        }
        for (std::uint32_t i = 0; i + 1 < zs.size(); ++i) {
            const std::uint32_t a = collisionBase + 2 * i, b = a + 1, c = a + 2, d = a + 3;
            // Clockwise seen from above: the front faces up.
            walk_.triangles.insert(walk_.triangles.end(), {a, c, b, b, c, d});
        }
        if (!visible) return;

        // Roughness only away from the path and the piece's ends, so that seams and feet match.
        const auto height = [&](float x, float z) {
            const float offPath = std::clamp((std::fabs(x - PathX(z)) - 2.5f) / 2.0f, 0.0f, 1.0f);
            const float offEnds = std::clamp(std::min(z, length_ - z) / 2.0f, 0.0f, 1.0f);
            const float wobble = std::sin(x * 1.7f + z * 0.9f) * std::cos(z * 1.3f - x * 0.6f);
            return GroundY(z) + 0.07f * offPath * offEnds * wobble;
        };
        std::vector<engine::MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
            for (std::size_t j = 0; j + 1 < xs.size(); ++j) {
                const Vec3 a{xs[j], height(xs[j], zs[i]), zs[i]};
                const Vec3 b{xs[j + 1], height(xs[j + 1], zs[i]), zs[i]};
                const Vec3 c{xs[j], height(xs[j], zs[i + 1]), zs[i + 1]};
                const Vec3 d{xs[j + 1], height(xs[j + 1], zs[i + 1]), zs[i + 1]};
                AddTriangle(vertices, indices, a, c, b);
                AddTriangle(vertices, indices, b, c, d);
            }
        }
        grass_.Add(*engine::Mesh::FromData("ground", std::move(vertices), std::move(indices)), engine::Mat4(1.0f));
    }

    // A flat walkable deck (a bridge) at height y: collision only; the planks are drawn apart.
    void Deck(float x0, float x1, float z0, float z1, float y) {
        const auto base = static_cast<std::uint32_t>(walk_.vertices.size());
        walk_.vertices.insert(walk_.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x0, y, z1}, {x1, y, z1}});
        walk_.triangles.insert(walk_.triangles.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }

    // The dirt path along the centre, skipping z ranges (stairs, the ravine).
    void Path(std::vector<std::pair<float, float>> gaps = {}) {
        std::vector<engine::MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        const auto skipped = [&](float z) {
            return std::any_of(gaps.begin(), gaps.end(), [z](const auto& g) { return z > g.first && z < g.second; });
        };
        const float step = 1.0f;
        for (float z = 0.0f; z < length_ - 0.01f; z += step) {
            const float z1 = std::min(z + step, length_);
            if (skipped(z + 0.5f * (z1 - z))) continue;
            const float c0 = PathX(z), c1 = PathX(z1);
            const float y0 = GroundY(z) + 0.03f, y1 = GroundY(z1) + 0.03f;
            const Vec3 a{c0 - kPathHalfWidth, y0, z}, b{c0 + kPathHalfWidth, y0, z};
            const Vec3 c{c1 - kPathHalfWidth, y1, z1}, d{c1 + kPathHalfWidth, y1, z1};
            AddTriangle(vertices, indices, a, c, b);
            AddTriangle(vertices, indices, b, c, d);
        }
        if (!indices.empty()) path_.Add(*engine::Mesh::FromData("path", std::move(vertices), std::move(indices)), engine::Mat4(1.0f));
    }

    // Walls of boulders on both sides, pines on top, and one obstacle box per side.
    void Cliffs(float z0 = 0.0f, float z1 = -1.0f) {
        if (z1 < 0.0f) z1 = length_;
        for (float side : {-1.0f, 1.0f}) {
            for (float z = z0 + 0.8f; z < z1 + 0.5f; z += dice_.Range(2.2f, 3.0f)) {
                const float y = GroundY(std::min(z, length_));
                const Vec3 size{dice_.Range(3.5f, 5.0f), dice_.Range(4.5f, 7.0f), dice_.Range(3.0f, 4.5f)};
                rocks_.Add(RockShape(dice_.Range(0, 5)),
                           {side * (kCliffInner + 1.9f + dice_.Range(0.0f, 0.6f)), y + size.y * 0.3f, z}, size,
                           {dice_.Range(-8.0f, 8.0f), dice_.Range(0.0f, 360.0f), dice_.Range(-6.0f, 6.0f)});
                if (dice_.Value() < 0.6f) {
                    const Vec3 foot{dice_.Range(1.0f, 1.8f), dice_.Range(0.8f, 1.4f), dice_.Range(1.0f, 1.8f)};
                    rocksDark_.Add(RockShape(dice_.Range(0, 5)),
                                   {side * (kCliffInner + 0.4f), y + foot.y * 0.3f, z + dice_.Range(-0.8f, 0.8f)}, foot,
                                   {0.0f, dice_.Range(0.0f, 360.0f), 0.0f});
                }
            }
            for (float z = z0 + 1.5f; z < z1; z += dice_.Range(3.0f, 4.5f)) {
                const float y = GroundY(z) + 3.2f;
                Pine({side * dice_.Range(kCliffInner + 3.2f, kCliffInner + 4.8f), y, z}, dice_.Range(3.5f, 5.0f), false);
            }
            const float bottom = MinY() - 6.0f, top = MaxY() + 7.0f;
            Obstacle({side * (kCliffInner + 2.0f), 0.5f * (bottom + top), 0.5f * (z0 + z1)}, {4.0f, top - bottom, z1 - z0});
        }
    }

    void Rock(const Vec3& position, const Vec3& size, float yaw, bool obstacle = true) {
        const int shape = dice_.Range(0, 5);
        (dice_.Value() < 0.5f ? rocks_ : rocksDark_).Add(RockShape(shape), position + Vec3{0.0f, size.y * 0.3f, 0.0f}, size,
                                                       {0.0f, yaw, 0.0f});
        if (obstacle) Obstacle(position + Vec3{0.0f, size.y * 0.35f, 0.0f}, size * 0.8f, yaw);
    }

    // A pine of about height metres: a trunk and three stacked cones.
    void Pine(const Vec3& foot, float height, bool obstacle = true) {
        const float s = height / 4.0f;
        trunk_.Add(P::Cylinder(), foot + Vec3{0.0f, 0.5f * s, 0.0f}, {0.35f * s, 1.0f * s, 0.35f * s});
        const std::array<Vec3, 3> tiers = {Vec3{2.6f, 1.6f, 1.5f}, Vec3{2.0f, 1.4f, 2.4f}, Vec3{1.3f, 1.3f, 3.25f}};
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            const Vec3& t = tiers[i];
            (i % 2 == 0 ? pine_ : pineLight_)
                .Add(P::Cone(), foot + Vec3{0.0f, t.z * s, 0.0f}, {t.x * s, t.y * s, t.x * s},
                     {0.0f, dice_.Range(0.0f, 45.0f), 0.0f});
        }
        if (obstacle) Obstacle(foot + Vec3{0.0f, 1.5f, 0.0f}, {0.8f * s, 3.0f, 0.8f * s});
    }

    // A wooden fence from a to b (on the ground's height at each post): posts, two rails and
    // one obstacle box along it.
    void Fence(const Vec3& a, const Vec3& b) {
        const Vec3 along = b - a;
        const float length = glm::length(along);
        const float yaw = engine::YawOf(along);
        const int posts = std::max(1, static_cast<int>(std::ceil(length / 2.0f)));
        for (int i = 0; i <= posts; ++i) {
            const Vec3 p = a + along * (static_cast<float>(i) / static_cast<float>(posts));
            plankDark_.Add(P::Box(), p + Vec3{0.0f, 0.55f, 0.0f}, {0.18f, 1.1f, 0.18f}, {0.0f, yaw + 45.0f, 0.0f});
        }
        const Vec3 middle = 0.5f * (a + b);
        for (float h : {0.45f, 0.85f}) plank_.Add(P::Box(), middle + Vec3{0.0f, h, 0.0f}, {0.08f, 0.12f, length}, {0.0f, yaw, 0.0f});
        Obstacle(middle + Vec3{0.0f, 0.6f, 0.0f}, {0.3f, 1.2f, length}, yaw);
    }

    // Grass tufts and flowers, kept off the path and out of the cliffs.
    void Decor(int count) {
        for (int i = 0; i < count; ++i) {
            const float z = dice_.Range(0.5f, length_ - 0.5f);
            const float x = dice_.Range(-kCliffInner + 0.5f, kCliffInner - 0.5f);
            if (std::fabs(x - PathX(z)) < kPathHalfWidth + 0.6f || Skipped(z)) continue;
            const Vec3 p{x, GroundY(z), z};
            const float kind = dice_.Value();
            if (kind < 0.55f) {
                for (int k = 0; k < 3; ++k) {
                    const Vec3 offset{dice_.Range(-0.25f, 0.25f), 0.0f, dice_.Range(-0.25f, 0.25f)};
                    tufts_.Add(P::Cone(), p + offset + Vec3{0.0f, 0.15f, 0.0f}, {0.16f, dice_.Range(0.3f, 0.5f), 0.16f},
                               {dice_.Range(-15.0f, 15.0f), 0.0f, dice_.Range(-15.0f, 15.0f)});
                }
            } else if (kind < 0.8f) {
                for (int k = 0; k < 4; ++k) {
                    const Vec3 offset{dice_.Range(-0.4f, 0.4f), 0.1f, dice_.Range(-0.4f, 0.4f)};
                    (k % 2 == 0 ? flowersYellow_ : flowersWhite_).Add(P::Sphere(), p + offset, {0.13f, 0.1f, 0.13f});
                }
            } else {
                grassDark_.Add(P::Sphere(), p + Vec3{0.0f, 0.02f, 0.0f}, {dice_.Range(1.5f, 3.0f), 0.06f, dice_.Range(1.2f, 2.5f)},
                               {0.0f, dice_.Range(0.0f, 180.0f), 0.0f});
            }
        }
    }
    // Decor avoids these z ranges (no ground there, or steps).
    void SkipDecor(float z0, float z1) { decorGaps_.push_back({z0, z1}); }

    void Spawn(float x, float z) {
        SceneObject& point = P::Pivot(*root_, "Spawn" + std::to_string(spawns_.size()), {x, GroundY(z), z});
        spawns_.push_back(&point);
    }

    // Drawn scenery that is not one of the standard batches.
    P::Batch& Planks() { return plank_; }
    P::Batch& Beams() { return plankDark_; }
    P::Batch& Stone() { return stone_; }
    P::Batch& StoneDark() { return stoneDark_; }
    P::Batch& Earth() { return earth_; }
    P::Batch& Water() { return water_; }
    P::Batch& Rocks() { return rocks_; }

    void Obstacle(const Vec3& center, const Vec3& size, float yaw = 0.0f) {
        SceneObject& object = P::Pivot(*root_, "Obstacle" + std::to_string(obstacles_++), center, {0.0f, yaw, 0.0f});
        object.SetLayer(layers::kObstacle);
        object.AddComponent<engine::BoxCollider>().size = size;
    }

    void Finish() {
        SceneObject& root = *root_;
        SceneObject& ground = P::Pivot(root, "Ground", engine::kVecZero);
        ground.SetLayer(layers::kWalkable);
        ground.AddComponent<engine::MeshCollider>().mesh = walk_;
        grass_.AddTo(root, "Grass", P::Flat(palette::kGrass, "grass"));
        grassDark_.AddTo(root, "GrassPatches", P::Flat(palette::kGrassDark, "grassDark"));
        tufts_.AddTo(root, "Tufts", P::Flat(palette::kGrassDark, "tufts"));
        path_.AddTo(root, "Path", P::Flat(palette::kPath, "path"));
        rocks_.AddTo(root, "Rocks", P::Flat(palette::kRock, "rock"));
        rocksDark_.AddTo(root, "RocksDark", P::Flat(palette::kRockDark, "rockDark"));
        stone_.AddTo(root, "Stone", P::Flat(palette::kRock, "stone"));
        stoneDark_.AddTo(root, "StoneDark", P::Flat(palette::kRockDark, "stoneDark"));
        trunk_.AddTo(root, "Trunks", P::Flat(palette::kTrunk, "trunk"));
        pine_.AddTo(root, "Pines", P::Flat(palette::kPine, "pine"));
        pineLight_.AddTo(root, "PinesLight", P::Flat(palette::kPineLight, "pineLight"));
        plank_.AddTo(root, "Planks", P::Flat(palette::kPlank, "plank"));
        plankDark_.AddTo(root, "Beams", P::Flat(palette::kPlankDark, "plankDark"));
        earth_.AddTo(root, "Earth", P::Flat(palette::kEarth, "earth"));
        water_.AddTo(root, "Water", P::Flat(palette::kWater, "water"));
        flowersYellow_.AddTo(root, "FlowersYellow", P::Flat(palette::kFlowerYellow, "flowerYellow"));
        flowersWhite_.AddTo(root, "FlowersWhite", P::Flat(palette::kFlowerWhite, "flowerWhite"));

        auto& properties = root.AddComponent<PieceProperties>();
        properties.Length = length_;
        for (SceneObject* point : spawns_) properties.points.emplace_back(point->GetTransform());
        world_.Templates().Add(std::move(root_));
    }

private:
    static void AddTriangle(std::vector<engine::MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Vec3& a,
                            const Vec3& b, const Vec3& c) {
        // a, b, c run clockwise seen from the front.
        Vec3 n = glm::cross(b - a, c - a);
        n = glm::length(n) > 0.0f ? glm::normalize(n) : engine::kVecUp;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const Vec3& p : {a, b, c}) vertices.push_back({p, n, {p.x * 0.25f, p.z * 0.25f}});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    bool Skipped(float z) const {
        return std::any_of(decorGaps_.begin(), decorGaps_.end(), [z](const auto& g) { return z > g.first && z < g.second; });
    }

    engine::World& world_;
    std::unique_ptr<SceneObject> root_;
    float length_;
    std::vector<ProfilePoint> profile_;
    engine::Random dice_;  // the piece's own, so that its scenery is the same on every run
    float pathBend_ = 0.8f;
    engine::TriangleMesh walk_;
    std::vector<SceneObject*> spawns_;
    std::vector<std::pair<float, float>> decorGaps_;
    int obstacles_ = 0;
    P::Batch grass_, grassDark_, tufts_, path_, rocks_, rocksDark_, stone_, stoneDark_, trunk_, pine_, pineLight_, plank_, plankDark_,
        earth_, water_, flowersYellow_, flowersWhite_;
};

std::vector<ProfilePoint> Flat(float length) { return {{0.0f, 0.0f}, {length, 0.0f}}; }

// A slope between two flat landings: rise metres over the middle of the piece.
std::vector<ProfilePoint> Slope(float length, float landing, float rise) {
    return {{0.0f, 0.0f}, {landing, 0.0f}, {length - landing, rise}, {length, rise}};
}

void BuildMeadow(engine::World& world) {
    PieceBuilder b(world, "Meadow", 16.0f, Flat(16.0f), 1);
    b.Ground(-kHalfWidth, kHalfWidth, 0.0f, 16.0f);
    b.Path();
    b.Cliffs();
    // Scenery stays by the cliffs: the first stretch of a level is a clear run.
    b.Pine({-5.6f, 0.0f, 3.0f}, 4.2f);
    b.Pine({5.8f, 0.0f, 7.5f}, 4.6f);
    b.Pine({-6.0f, 0.0f, 12.5f}, 3.8f);
    b.Rock({5.2f, 0.0f, 13.0f}, {1.4f, 1.0f, 1.2f}, 30.0f);
    b.Rock({-5.0f, 0.0f, 8.0f}, {1.1f, 0.8f, 1.0f}, 70.0f);
    b.Fence({4.2f, 0.0f, 1.0f}, {4.6f, 0.0f, 5.0f});
    b.Decor(40);
    b.Spawn(-3.5f, 11.0f);
    b.Spawn(3.5f, 14.0f);
    b.Finish();
}

void BuildMeadowRocks(engine::World& world) {
    PieceBuilder b(world, "MeadowRocks", 16.0f, Flat(16.0f), 2);
    b.SetPathBend(-1.2f);
    b.Ground(-kHalfWidth, kHalfWidth, 0.0f, 16.0f);
    b.Path();
    b.Cliffs();
    // Boulders in the middle of the way: the path and the enemies go round them.
    b.Rock({0.8f, 0.0f, 8.0f}, {2.6f, 2.0f, 2.2f}, 20.0f);
    b.Rock({-0.9f, 0.0f, 9.3f}, {1.6f, 1.4f, 1.5f}, 75.0f);
    b.Rock({-4.8f, 0.0f, 4.0f}, {1.8f, 1.5f, 1.6f}, 10.0f);
    b.Rock({5.0f, 0.0f, 11.5f}, {2.0f, 1.6f, 1.8f}, 140.0f);
    b.Pine({-5.5f, 0.0f, 13.0f}, 4.4f);
    b.Pine({5.7f, 0.0f, 3.0f}, 4.0f);
    b.Decor(35);
    b.Spawn(-4.0f, 6.0f);
    b.Spawn(4.0f, 13.0f);
    b.Finish();
}

void BuildPineGrove(engine::World& world) {
    PieceBuilder b(world, "PineGrove", 16.0f, Flat(16.0f), 3);
    b.SetPathBend(1.6f);
    b.Ground(-kHalfWidth, kHalfWidth, 0.0f, 16.0f);
    b.Path();
    b.Cliffs();
    // A stand of pines splits the way in two.
    b.Pine({-1.2f, 0.0f, 7.0f}, 4.8f);
    b.Pine({0.6f, 0.0f, 8.2f}, 4.2f);
    b.Pine({-0.2f, 0.0f, 9.6f}, 5.0f);
    b.Rock({0.9f, 0.0f, 6.4f}, {1.0f, 0.7f, 0.9f}, 0.0f);
    b.Pine({-5.8f, 0.0f, 2.5f}, 4.0f);
    b.Pine({5.9f, 0.0f, 4.5f}, 4.4f);
    b.Pine({5.5f, 0.0f, 13.5f}, 3.8f);
    b.Fence({-6.5f, 0.0f, 12.0f}, {-3.5f, 0.0f, 13.5f});
    b.Decor(35);
    b.Spawn(-4.0f, 4.0f);
    b.Spawn(4.0f, 13.0f);
    b.Finish();
}

// A grass slope between two landings, rocks along its sides.
void BuildRamp(engine::World& world, const char* name, float rise, std::uint32_t seed) {
    const float length = 14.0f;
    PieceBuilder b(world, name, length, Slope(length, 3.0f, rise), seed);
    b.SetPathBend(0.0f);
    b.Ground(-kHalfWidth, kHalfWidth, 0.0f, length);
    b.Path();
    b.Cliffs();
    b.Rock({-5.0f, b.GroundY(6.0f), 6.0f}, {1.6f, 1.2f, 1.4f}, 40.0f);
    b.Rock({5.2f, b.GroundY(9.0f), 9.0f}, {1.8f, 1.3f, 1.5f}, 100.0f);
    b.Pine({-5.8f, b.GroundY(12.0f), 12.0f}, 4.2f);
    b.Decor(25);
    b.Spawn(rise > 0.0f ? 3.0f : -3.0f, 12.5f);
    b.Finish();
}

// Stone steps up the middle of a slope (the walkable surface is the slope itself, so the
// character mover climbs it smoothly), grass slopes either side.
void BuildStairs(engine::World& world, const char* name, float rise, std::uint32_t seed) {
    const float length = 12.0f, landing = 3.0f;
    const float halfSteps = 2.5f;
    PieceBuilder b(world, name, length, Slope(length, landing, rise), seed);
    b.SetPathBend(0.0f);
    b.Ground(-kHalfWidth, -halfSteps, 0.0f, length);
    b.Ground(halfSteps, kHalfWidth, 0.0f, length);
    b.Ground(-halfSteps, halfSteps, 0.0f, landing);
    b.Ground(-halfSteps, halfSteps, length - landing, length);
    b.Ground(-halfSteps, halfSteps, landing, length - landing, false);
    b.Path({{landing, length - landing}});
    b.SkipDecor(landing - 0.5f, length - landing + 0.5f);
    const int steps = 8;
    const float run = (length - 2.0f * landing) / static_cast<float>(steps);
    for (int k = 0; k < steps; ++k) {
        const float z0 = landing + run * static_cast<float>(k);
        // Each step's top at the slope's height over its middle: feet are never more than
        // half a riser off. Alternate shades tell the steps apart from above.
        const float top = b.GroundY(z0 + 0.5f * run);
        const float bottom = std::min(b.GroundY(z0), b.GroundY(z0 + run)) - 0.4f;
        (k % 2 == 0 ? b.Stone() : b.StoneDark())
            .Add(P::Box(), {0.0f, 0.5f * (top + bottom), z0 + 0.5f * run}, {2.0f * halfSteps, top - bottom, run});
    }
    // A low stone wall along each side of the steps, on the slope.
    const float flight = length - 2.0f * landing;
    const float pitch = -std::atan2(rise, flight) * engine::kRadToDeg;
    for (float side : {-1.0f, 1.0f}) {
        b.Rocks().Add(P::Box(), {side * (halfSteps + 0.3f), 0.5f * rise + 0.25f, 0.5f * length},
                      {0.6f, 0.7f, std::sqrt(flight * flight + rise * rise) + 0.4f}, {pitch, 0.0f, 0.0f});
    }
    b.Cliffs();
    b.Pine({-5.6f, b.GroundY(2.0f), 2.0f}, 4.0f);
    b.Pine({5.6f, b.GroundY(10.5f), 10.5f}, 4.4f);
    b.Decor(20);
    b.Spawn(rise > 0.0f ? -3.5f : 3.5f, 10.8f);
    b.Finish();
}

// Banks at both ends, a ravine with a stream between them and a wooden bridge across it. Fences
// close the banks' edges beside the bridge, and rails line the deck, so the only way on is over.
void BuildBridge(engine::World& world) {
    const float length = 18.0f, bank = 4.0f;
    const float deckHalf = 1.75f;
    PieceBuilder b(world, "Bridge", length, Flat(length), 7);
    b.SetPathBend(0.0f);
    b.Ground(-kHalfWidth, kHalfWidth, 0.0f, bank);
    b.Ground(-kHalfWidth, kHalfWidth, length - bank, length);
    b.Deck(-deckHalf, deckHalf, bank - 0.5f, length - bank + 0.5f, 0.0f);
    b.Path({{bank, length - bank}});
    b.SkipDecor(bank - 0.8f, length - bank + 0.8f);

    // The ravine: earth under the banks, the stream below.
    // Tops a little under the grass, so the two never fight over the same depth.
    b.Earth().Add(P::Box(), {0.0f, -3.1f, 0.5f * bank}, {kPieceWidth, 6.0f, bank});
    b.Earth().Add(P::Box(), {0.0f, -3.1f, length - 0.5f * bank}, {kPieceWidth, 6.0f, bank});
    b.Water().Add(P::Box(), {0.0f, -3.6f, 0.5f * length}, {kPieceWidth, 0.2f, length - 2.0f * bank + 0.2f});
    for (int i = 0; i < 6; ++i) {
        engine::Random& d = b.Random();
        b.Rock({d.Range(-6.0f, 6.0f), -3.8f, d.Range(bank + 0.8f, length - bank - 0.8f)},
               {d.Range(0.8f, 1.6f), d.Range(0.6f, 1.2f), d.Range(0.8f, 1.4f)}, d.Range(0.0f, 180.0f), false);
    }
    // The deck: planks across two beams, posts and rails along both sides.
    for (float z = bank - 0.4f; z < length - bank + 0.45f; z += 0.5f) {
        b.Planks().Add(P::Box(), {0.0f, -0.07f, z}, {2.0f * deckHalf + 0.2f, 0.12f, 0.44f}, {0.0f, 0.0f, 0.0f});
    }
    for (float side : {-1.0f, 1.0f}) {
        b.Beams().Add(P::Box(), {side * (deckHalf - 0.3f), -0.35f, 0.5f * length}, {0.3f, 0.4f, length - 2.0f * bank + 1.4f});
        for (float z = bank - 0.4f; z <= length - bank + 0.45f; z += 2.0f) {
            b.Beams().Add(P::Box(), {side * (deckHalf + 0.1f), 0.5f, z}, {0.18f, 1.1f, 0.18f});
        }
        b.Planks().Add(P::Box(), {side * (deckHalf + 0.1f), 0.95f, 0.5f * length}, {0.12f, 0.12f, length - 2.0f * bank + 0.9f});
        b.Planks().Add(P::Box(), {side * (deckHalf + 0.1f), 0.5f, 0.5f * length}, {0.08f, 0.1f, length - 2.0f * bank + 0.9f});
        b.Obstacle({side * (deckHalf + 0.15f), 0.6f, 0.5f * length}, {0.3f, 1.2f, length - 2.0f * bank + 1.0f});
        // Fences along the ravine's edges, from the rail to the cliff.
        for (float z : {bank - 0.1f, length - bank + 0.1f}) {
            b.Fence({side * (deckHalf + 0.15f), 0.0f, z}, {side * (kCliffInner + 0.3f), 0.0f, z});
        }
    }
    b.Cliffs();
    b.Pine({-5.5f, 0.0f, 1.5f}, 4.0f);
    b.Pine({5.8f, 0.0f, 16.5f}, 4.5f);
    b.Decor(14);
    b.Spawn(-3.0f, 16.5f);
    b.Finish();
}

// The last stretch: open ground for the boss, closed by cliffs across its far end.
void BuildArena(engine::World& world) {
    const float length = 20.0f;
    PieceBuilder b(world, "Arena", length, Flat(length), 9);
    b.SetPathBend(0.0f);
    b.Ground(-kHalfWidth, kHalfWidth, 0.0f, length);
    b.Path({{13.0f, length}});
    b.Cliffs();
    for (float x = -kHalfWidth; x <= kHalfWidth + 0.1f; x += 2.6f) {
        engine::Random& d = b.Random();
        const Vec3 size{d.Range(3.0f, 4.5f), d.Range(5.0f, 7.5f), d.Range(2.5f, 3.5f)};
        b.Rocks().Add(RockShape(d.Range(0, 5)), {x, size.y * 0.3f, length - 0.6f}, size,
                      {d.Range(-8.0f, 8.0f), d.Range(0.0f, 360.0f), 0.0f});
        b.Pine({x + 1.2f, 3.5f, length + 1.2f}, d.Range(4.0f, 5.5f), false);
    }
    b.Obstacle({0.0f, 3.0f, length - 0.5f}, {kPieceWidth, 12.0f, 2.0f});
    b.Rock({-5.0f, 0.0f, 6.0f}, {1.5f, 1.2f, 1.3f}, 15.0f);
    b.Rock({5.3f, 0.0f, 9.0f}, {1.7f, 1.3f, 1.5f}, 60.0f);
    b.Pine({-5.6f, 0.0f, 14.0f}, 4.4f);
    b.Pine({5.6f, 0.0f, 15.5f}, 4.0f);
    b.Decor(40);
    b.Spawn(-4.0f, 6.0f);
    b.Spawn(4.0f, 9.0f);
    b.Spawn(0.0f, 14.0f);
    b.Finish();
}

}  // namespace

void BuildEnvironmentTemplates(engine::World& world) {
    BuildMeadow(world);
    BuildMeadowRocks(world);
    BuildPineGrove(world);
    BuildRamp(world, "RampUp", 3.0f, 4);
    BuildRamp(world, "RampDown", -3.0f, 5);
    BuildStairs(world, "StairsUp", 2.0f, 6);
    BuildStairs(world, "StairsDown", -2.0f, 8);
    BuildBridge(world);
    BuildArena(world);
}

}  // namespace game
