#include "game/content/GroundGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCodecs.h"
#include "game/content/Palette.h"
#include "game/content/PieceScenery.h"
#include "game/data/JsonRecord.h"

namespace game {

// The keys are the names content uses inside a record, so renaming one breaks existing files. A
// specialisation has to stand before the first use that would instantiate the template.
template <>
struct RecordKeys<GroundArea> {
    static constexpr auto keys = std::make_tuple(Key("x", &GroundArea::x), Key("z", &GroundArea::z),
                                                 Key("visible", &GroundArea::visible));
};
template <>
struct RecordKeys<GroundDeck> {
    static constexpr auto keys =
        std::make_tuple(Key("x", &GroundDeck::x), Key("z", &GroundDeck::z), Key("y", &GroundDeck::y));
};
namespace {

using engine::Vec3;

constexpr float kPathHalfWidth = 1.5f;
// Metres each side of a bend of the profile over which its shading turns from one slope to the
// next. Flat shading would light the two slopes apart and draw a hard line across the ground.
constexpr float kBendBlend = 1.5f;

// The profile's slope (dy/dz) averaged over kBendBlend each side of z: continuous along the
// piece, and 0 at its ends, where pieces meet at rest.
float BlendedSlope(const PieceScenery& scenery, float z) {
    return (scenery.GroundY(z + kBendBlend) - scenery.GroundY(z - kBendBlend)) / (2.0f * kBendBlend);
}

// The ground's upward normal at z without its roughness, turning gently through every bend.
Vec3 BlendedNormal(const PieceScenery& scenery, float z) {
    return glm::normalize(Vec3{0.0f, 1.0f, -BlendedSlope(scenery, z)});
}

Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    // a, b, c run clockwise seen from the front.
    const Vec3 n = glm::cross(b - a, c - a);
    return glm::length(n) > 0.0f ? glm::normalize(n) : engine::kVecUp;
}

// Rows across the piece from z0 to z1: every step metres, at every bend of the profile, and
// closer around the bends, where the blended normal turns.
std::vector<float> Rows(const PieceScenery& scenery, float z0, float z1, float step) {
    std::vector<float> zs;
    for (float z = z0; z < z1 - 0.01f; z += step) zs.push_back(z);
    for (const engine::Vec2& p : scenery.Profile()) {
        for (float d : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            const float z = p.x + d * kBendBlend;
            if (z > z0 && z < z1) zs.push_back(z);
        }
    }
    zs.push_back(z1);
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::fabs(a - b) < 0.05f; }),
             zs.end());
    return zs;
}

// A triangle a, b, c (clockwise seen from the front) with a normal per corner.
void AddTriangle(std::vector<engine::MeshVertex>& vertices, std::vector<std::uint32_t>& indices,
                 const std::array<Vec3, 3>& corners, const std::array<Vec3, 3>& normals) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec3& p = corners[i];
        vertices.push_back({p, normals[i], {p.x * 0.25f, p.z * 0.25f}});
    }
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Ground(PieceScenery& scenery, const GroundArea& area, const engine::Material& grass) {
    const float x0 = area.x[0], x1 = area.x[1], z0 = area.z[0], z1 = area.z[1];
    // Corners every ~2 m, and at and around every bend of the profile.
    const std::vector<float> zs = Rows(scenery, z0, z1, 2.0f);
    std::vector<float> xs;
    for (float x = x0; x < x1 - 0.01f; x += 2.0f) xs.push_back(x);
    xs.push_back(x1);

    engine::TriangleMesh& walk = scenery.Walkable();
    const auto collisionBase = static_cast<std::uint32_t>(walk.vertices.size());
    for (float z : zs) {
        walk.vertices.push_back({x0, scenery.GroundY(z), z});
        walk.vertices.push_back({x1, scenery.GroundY(z), z});
    }
    for (std::uint32_t i = 0; i + 1 < zs.size(); ++i) {
        const std::uint32_t a = collisionBase + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Clockwise seen from above: the front faces up.
        walk.triangles.insert(walk.triangles.end(), {a, c, b, b, c, d});
    }
    if (!area.visible) return;

    // Roughness only away from the path and the piece's ends, so that seams and feet match.
    const float length = scenery.Length();
    const auto wobble = [&](float x, float z) {
        const float offPath = std::clamp((std::fabs(x - scenery.PathX(z)) - 2.5f) / 2.0f, 0.0f, 1.0f);
        const float offEnds = std::clamp(std::min(z, length - z) / 2.0f, 0.0f, 1.0f);
        return 0.07f * offPath * offEnds * std::sin(x * 1.7f + z * 0.9f) * std::cos(z * 1.3f - x * 0.6f);
    };
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Each face keeps the tilt its roughness gives it (the low-poly facets), on top of the
    // blended slope of the ground under it instead of that face's own slope.
    const auto face = [&](const std::array<Vec3, 3>& base) {
        std::array<Vec3, 3> rough = base;
        for (Vec3& p : rough) p.y += wobble(p.x, p.z);
        const Vec3 tilt = FaceNormal(rough[0], rough[1], rough[2]) - FaceNormal(base[0], base[1], base[2]);
        std::array<Vec3, 3> normals;
        for (std::size_t i = 0; i < 3; ++i)
            normals[i] = glm::normalize(BlendedNormal(scenery, base[i].z) + tilt);
        AddTriangle(vertices, indices, rough, normals);
    };
    for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < xs.size(); ++j) {
            const Vec3 a{xs[j], scenery.GroundY(zs[i]), zs[i]};
            const Vec3 b{xs[j + 1], scenery.GroundY(zs[i]), zs[i]};
            const Vec3 c{xs[j], scenery.GroundY(zs[i + 1]), zs[i + 1]};
            const Vec3 d{xs[j + 1], scenery.GroundY(zs[i + 1]), zs[i + 1]};
            face({a, c, b});
            face({b, c, d});
        }
    }
    scenery.Batch(grass).Add(*engine::Mesh::FromData("ground", std::move(vertices), std::move(indices)),
                             engine::Mat4(1.0f));
}

// The deck's height is its own y, independent of the profile, and it is added beside the ground
// without cutting a hole in it.
void Deck(PieceScenery& scenery, const GroundDeck& deck) {
    engine::TriangleMesh& walk = scenery.Walkable();
    const float x0 = deck.x[0], x1 = deck.x[1], z0 = deck.z[0], z1 = deck.z[1];
    const auto base = static_cast<std::uint32_t>(walk.vertices.size());
    walk.vertices.insert(walk.vertices.end(),
                         {{x0, deck.y, z0}, {x1, deck.y, z0}, {x0, deck.y, z1}, {x1, deck.y, z1}});
    walk.triangles.insert(walk.triangles.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
}

void Path(PieceScenery& scenery, const std::vector<engine::Vec2>& gaps, const engine::Material& material) {
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const auto skipped = [&](float z) {
        return std::any_of(gaps.begin(), gaps.end(),
                           [z](const engine::Vec2& g) { return z > g[0] && z < g[1]; });
    };
    const std::vector<float> zs = Rows(scenery, 0.0f, scenery.Length(), 1.0f);
    for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
        const float z = zs[i], z1 = zs[i + 1];
        if (skipped(z + 0.5f * (z1 - z))) continue;
        const float c0 = scenery.PathX(z), c1 = scenery.PathX(z1);
        // A little over the grass, so the two never fight over the same depth.
        const float y0 = scenery.GroundY(z) + 0.03f, y1 = scenery.GroundY(z1) + 0.03f;
        const Vec3 a{c0 - kPathHalfWidth, y0, z}, b{c0 + kPathHalfWidth, y0, z};
        const Vec3 c{c1 - kPathHalfWidth, y1, z1}, d{c1 + kPathHalfWidth, y1, z1};
        const Vec3 n0 = BlendedNormal(scenery, z), n1 = BlendedNormal(scenery, z1);
        AddTriangle(vertices, indices, {a, c, b}, {n0, n1, n0});
        AddTriangle(vertices, indices, {b, c, d}, {n0, n1, n1});
    }
    if (!indices.empty()) {
        scenery.Batch(material).Add(*engine::Mesh::FromData("path", std::move(vertices), std::move(indices)),
                                    engine::Mat4(1.0f));
    }
}

}  // namespace

namespace {
// The ground's own normals light it (see BlendedNormal), so its materials shade smoothly.
engine::Material GroundMaterial(const engine::Vec4& color, const char* name) {
    engine::Material material = PartBuilder::Flat(color, name);
    material.shading = engine::Shading::Smooth;
    return material;
}
}  // namespace

GroundGenerator::GroundGenerator()
    : grass(GroundMaterial(palette::kGrass, "grass")), path(GroundMaterial(palette::kPath, "path")) {}

std::optional<GeneratorFault> GroundGenerator::Fault() const {
    if (profile.size() == 1)
        return GeneratorFault{"profile", "a profile has two corners or more, or none for flat ground"};
    for (std::size_t i = 1; i < profile.size(); ++i) {
        if (profile[i].x <= profile[i - 1].x) {
            return GeneratorFault{"profile/" + std::to_string(i),
                                  "the profile's z must rise from corner to corner"};
        }
    }
    if (corridor < 0.0f) return GeneratorFault{"corridor", "a corridor is 0 m wide or more"};
    if (corridorZ != engine::Vec2(0.0f) && corridorZ[1] <= corridorZ[0])
        return GeneratorFault{"corridorZ", "a corridor runs from its lower z to its higher one"};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].x[1] <= areas[i].x[0] || areas[i].z[1] <= areas[i].z[0]) {
            return GeneratorFault{"areas/" + std::to_string(i),
                                  "an area runs from its lower x and z to its higher ones"};
        }
    }
    return std::nullopt;
}

PathCorridor GroundGenerator::Corridor(float length) const {
    if (corridorZ == engine::Vec2(0.0f)) return {corridor, 0.0f, length};
    return {corridor, corridorZ[0], corridorZ[1]};
}

void GroundGenerator::Generate(PieceScenery& scenery) const {
    if (areas.empty()) {
        // With no areas listed, one visible area covers the piece's full length and width, centred
        // on x = 0. The loop below then has nothing to do.
        Ground(scenery, {{-0.5f * kPieceWidth, 0.5f * kPieceWidth}, {0.0f, scenery.Length()}, true}, grass);
    }
    for (const GroundArea& area : areas) Ground(scenery, area, grass);
    for (const GroundDeck& deck : decks) Deck(scenery, deck);
    Path(scenery, pathGaps, path);
}

void GroundGenerator::DeclareFields(engine::FieldBuilder<GroundGenerator>& fields) {
    fields.Add("profile", &GroundGenerator::profile)
        .Add("pathBend", &GroundGenerator::pathBend)
        .Add("areas", &GroundGenerator::areas)
        .Add("decks", &GroundGenerator::decks)
        .Add("pathGaps", &GroundGenerator::pathGaps)
        .Add("corridor", &GroundGenerator::corridor)
        .Add("corridorZ", &GroundGenerator::corridorZ)
        .Add("grass", &GroundGenerator::grass)
        .Add("path", &GroundGenerator::path);
}

}  // namespace game
