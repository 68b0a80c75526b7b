#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class FieldBuilder;

// Where new particles start and which way they fly (in the object's axes).
enum class EmitShape {
    Point,   // at the origin, along +z
    Sphere,  // inside a sphere of shapeRadius, outward
    Cone,    // from a disc of shapeRadius, within coneAngle of +z
    Circle,  // on a ring of shapeRadius in the xz plane, outward (dust and shock rings)
};
enum class SimulationSpace { Local, World };
// How a particle faces the camera.
enum class ParticleRender {
    Billboard,   // a square facing the camera
    Stretched,   // drawn along its velocity, longer the faster it goes (sparks, bolts)
    Horizontal,  // flat on the xz plane (ground rings)
};

// `count` particles at `time` seconds into each cycle of the effect.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

// A particle effect: emits by rate and by bursts for `duration` seconds (again and again when
// looping), each particle living startLifetime seconds while its size and colour change over its
// life. Simulated in game time (a pause freezes it), in the animation phase of every frame,
// drawn with its material (additive with a soft dot by default).
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    ParticleSystem();

    float duration = 1.0f;  // seconds of one cycle, > 0
    bool looping = true;
    bool playOnAwake = true;      // plays when enabled
    float startLifetime = 1.0f;   // seconds; applies to particles emitted from then on
    float lifetimeJitter = 0.0f;  // 0..1: lifetimes spread down to startLifetime * (1 - jitter)
    float startSpeed = 1.0f;      // m/s along the shape's direction
    float speedJitter = 0.0f;     // 0..1, as lifetimeJitter
    Vec3 startVelocity{0.0f};     // m/s added to every particle, in the object's axes
    float startSize = 0.3f;       // metres
    float sizeJitter = 0.0f;      // 0..1
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float sizeAtBirth = 1.0f;  // size over life: multipliers at birth and at death, linear between
    float sizeAtDeath = 1.0f;
    Vec4 colorAtBirth{1.0f, 1.0f, 1.0f, 1.0f};  // colour over life: multipliers likewise
    Vec4 colorAtDeath{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;        // m/s^2 pulling down (world -y)
    float drag = 0.0f;           // 1/s, slows particles
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.5f;  // metres
    float coneAngle = 25.0f;   // degrees
    SimulationSpace simulationSpace = SimulationSpace::World;
    ParticleRender renderMode = ParticleRender::Billboard;
    float velocityScale = 0.05f;  // Stretched: extra length in metres per m/s
    int maxParticles = 1000;
    Material material;

    struct Particle {
        Vec3 position;  // world, or local in Local space
        Vec3 velocity;
        float age;
        float lifetime;
        float baseSize;  // at birth, before size over life
        Vec4 baseColor;  // at birth, before colour over life
        float size;      // now
        Vec4 color;      // now
    };

    // Resumes a paused effect; an effect still emitting goes on; otherwise a new cycle starts
    // (particles still alive from the last one live on).
    void Play();
    // Ends emission; living particles finish their lives unless clear is true.
    void Stop(bool clear = false);
    void Pause() { state_->paused = true; }
    void Clear() { state_->particles.clear(); }
    // Adds count particles now.
    void Emit(int count);
    // True from Play until Stop, or until a non-looping effect has emitted its cycle and its
    // last particle has died.
    bool IsPlaying() const { return state_->playing; }
    bool IsEmitting() const { return state_->playing && state_->emitting; }
    // Playing or has living particles.
    bool IsAlive() const { return state_->playing || !state_->particles.empty(); }
    float Time() const { return state_->time; }  // seconds into the current cycle
    std::size_t ParticleCount() const { return state_->particles.size(); }
    const std::vector<Particle>& Particles() const { return state_->particles; }

    // Advances the effect by dt seconds of game time; the renderer calls it every frame.
    void Simulate(float dt);

    static void DeclareFields(FieldBuilder<ParticleSystem>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    float Random01();
    float Jitter(float value, float jitter) { return value * (1.0f - jitter * Random01()); }

    // A copy plays its own particles: none are carried over, and it starts stopped.
    struct Playback {
        std::vector<Particle> particles;
        bool playing = false;
        bool emitting = false;
        bool paused = false;
        float time = 0.0f;
        float emitDebt = 0.0f;               // fractional particles owed to the rate
        std::size_t nextBurst = 0;           // first burst of this cycle not yet fired
        std::uint32_t random = 0x9e3779b9u;  // the effect's own generator: no draw on the game's
    };
    InstanceOnly<Playback> state_;
};

}  // namespace engine
