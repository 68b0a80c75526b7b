/*
 * Emits particles by rate and by timed bursts, then ages, moves and restyles them each step until
 * they die. Simulate drives it: it updates the living particles first, then walks the clock
 * through the cycle and calls Emit, which fills the list through EmitOne up to maxParticles. Play,
 * Stop and the enable hooks only change the playback state that Simulate reads.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

ParticleSystem::ParticleSystem() {
    material.blend = BlendMode::Additive;
    material.shading = Shading::Unlit;
    material.mainTexture = TextureLibrary::Instance().Get("softCircle");
}

// A xorshift step, then the low 24 bits over 2^24, which a float holds exactly: the result is in
// [0, 1), and 0x800000 gives 0.5. A state of zero would stay zero for good, so the seed must not
// be zero.
float ParticleSystem::Random01() {
    state_->random ^= state_->random << 13;
    state_->random ^= state_->random >> 17;
    state_->random ^= state_->random << 5;
    return static_cast<float>(state_->random & 0xffffffu) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
    if (state_->paused) {
        state_->paused = false;
        return;
    }
    // An effect that has finished emitting but still has living particles gets past this and
    // starts a new cycle.
    if (state_->playing && state_->emitting) return;
    state_->playing = true;
    state_->emitting = true;
    state_->time = 0.0f;
    state_->emitDebt = 0.0f;
    state_->nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
    state_->playing = false;
    state_->emitting = false;
    state_->paused = false;
    if (clear) state_->particles.clear();
}

void ParticleSystem::Emit(int count) {
    // Particles beyond maxParticles are dropped, not owed to a later step.
    for (int i = 0; i < count && static_cast<int>(state_->particles.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case EmitShape::Point:
            break;
        case EmitShape::Sphere: {
            // A uniform direction, at a uniform depth in the ball.
            const float z = Random01() * 2.0f - 1.0f;
            // With z uniform in -1..1 and a uniform angle, directions cover the sphere evenly,
            // without crowding at the poles.
            const float angle = Random01() * 2.0f * kPi;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vec3(r * std::cos(angle), r * std::sin(angle), z);
            // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands
            // at half of shapeRadius.
            position = direction * (shapeRadius * std::cbrt(Random01()));
            break;
        }
        case EmitShape::Cone: {
            const float angle = Random01() * 2.0f * kPi;
            // The square root spreads directions evenly over the cone's cross-section: at 45
            // degrees a draw of 0.25 gives a spread of 0.5, about 27 degrees off the axis. The
            // clamp stops short of 90, where the tangent has no bound.
            const float spread =
                std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDegToRad) * std::sqrt(Random01());
            const Vec2 disc(std::cos(angle), std::sin(angle));
            // Position and direction share one angle, so each particle leans outward from its own
            // side of the disc.
            position = Vec3(disc * (shapeRadius * std::sqrt(Random01())), 0.0f);
            direction = glm::normalize(Vec3(disc * spread, 1.0f));
            break;
        }
        case EmitShape::Circle: {
            const float angle = Random01() * 2.0f * kPi;
            direction = Vec3(std::sin(angle), 0.0f, std::cos(angle));
            position = direction * shapeRadius;
            break;
        }
    }
    Vec3 velocity = direction * Jitter(startSpeed, speedJitter) + startVelocity;
    // In World space the object's pose is applied once, at birth, so moving the object later does
    // not drag particles already emitted.
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = GetTransform();
        position = t.TransformPoint(position);
        velocity = t.TransformDirection(velocity);
    }
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.age = 0.0f;
    // The floor keeps Simulate's age / lifetime from dividing by zero.
    p.lifetime = std::max(Jitter(startLifetime, lifetimeJitter), 1e-3f);
    p.baseSize = Jitter(startSize, sizeJitter);
    p.baseColor = startColor;
    // The same values Simulate computes at t = 0, so a new particle has its proper look before its
    // first step.
    p.size = p.baseSize * sizeAtBirth;
    p.color = p.baseColor * colorAtBirth;
    state_->particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (state_->paused || dt <= 0.0f) return;
    // Drag of 2 over 0.1 s keeps 0.8 of the velocity. The clamp makes a strong drag or a long step
    // stop a particle instead of reversing it.
    const float damping = std::max(0.0f, 1.0f - drag * dt);
    // The predicate also advances the particle, so update and removal take one pass. It runs
    // before emission, so particles emitted below stay at age 0 until the next step.
    std::erase_if(state_->particles, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity.y -= gravity * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = p.baseSize * (sizeAtBirth + (sizeAtDeath - sizeAtBirth) * t);
        p.color = p.baseColor * (colorAtBirth + (colorAtDeath - colorAtBirth) * t);
        return false;
    });

    if (state_->playing && state_->emitting) {
        // Bursts may have been set after Play.
        auto earlier = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
        // nextBurst walks the list forward once per cycle, so it must be in time order; bursts
        // with equal times keep their given order.
        if (!std::is_sorted(bursts.begin(), bursts.end(), earlier))
            std::stable_sort(bursts.begin(), bursts.end(), earlier);
        // The floor gives each cycle some length, so a duration of zero cannot leave the loop
        // below without progress.
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // Walk the step through cycle ends, so a long step still fires every burst once per cycle.
        while (remaining > 0.0f && state_->emitting) {
            // With a cycle of 1 s, a time of 0.9 and a dt of 0.25, the first pass takes 0.1 s to
            // the end and the second spends 0.15 s in the next cycle.
            const float step = std::min(remaining, cycle - state_->time);
            state_->time += step;
            remaining -= step;
            state_->emitDebt += rateOverTime * step;
            // Whole particles are emitted and the fraction carried over: at 10 per second, a step
            // of 0.25 s owes 2.5, emits 2 and keeps 0.5, so the next such step emits 3.
            const int count = static_cast<int>(state_->emitDebt);
            state_->emitDebt -= static_cast<float>(count);
            Emit(count);
            while (state_->nextBurst < bursts.size() && bursts[state_->nextBurst].time <= state_->time)
                Emit(bursts[state_->nextBurst++].count);
            // A tolerance: sixty steps of 1/60 s make a whole second.
            if (state_->time >= cycle - 1e-5f) {
                // The tolerance can end the cycle just short of its length, so bursts in that
                // sliver fire here. Bursts timed after the cycle's end never fire.
                while (state_->nextBurst < bursts.size() && bursts[state_->nextBurst].time <= cycle)
                    Emit(bursts[state_->nextBurst++].count);
                if (looping) {
                    state_->time = 0.0f;
                    state_->nextBurst = 0;
                    // A burst at time 0 of the next cycle fires with it.
                    while (state_->nextBurst < bursts.size() && bursts[state_->nextBurst].time <= 0.0f)
                        Emit(bursts[state_->nextBurst++].count);
                } else {
                    // Also ends the loop: what remains of the step emits nothing.
                    state_->emitting = false;
                }
            }
        }
    }
    // A finished effect counts as playing until its last particle dies.
    if (state_->playing && !state_->emitting && state_->particles.empty()) state_->playing = false;
}

void ParticleSystem::DeclareFields(FieldBuilder<ParticleSystem>& fields) {
    fields.Add("duration", &ParticleSystem::duration, engine::kSeconds)
        .Add("looping", &ParticleSystem::looping)
        .Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("startLifetime", &ParticleSystem::startLifetime, engine::kSeconds)
        .Add("lifetimeJitter", &ParticleSystem::lifetimeJitter, engine::kSeconds)
        .Add("startSpeed", &ParticleSystem::startSpeed, engine::kSpeed)
        .Add("speedJitter", &ParticleSystem::speedJitter, engine::kSpeed)
        .Add("startVelocity", &ParticleSystem::startVelocity)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("sizeJitter", &ParticleSystem::sizeJitter)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("sizeAtBirth", &ParticleSystem::sizeAtBirth)
        .Add("sizeAtDeath", &ParticleSystem::sizeAtDeath)
        .Add("colorAtBirth", &ParticleSystem::colorAtBirth)
        .Add("colorAtDeath", &ParticleSystem::colorAtDeath)
        .Add("gravity", &ParticleSystem::gravity)
        .Add("drag", &ParticleSystem::drag)
        .Add("rateOverTime", &ParticleSystem::rateOverTime, engine::kRate)
        .Add("bursts", &ParticleSystem::bursts)
        .Add("shape", &ParticleSystem::shape)
        .Add("shapeRadius", &ParticleSystem::shapeRadius)
        .Add("coneAngle", &ParticleSystem::coneAngle)
        .Add("simulationSpace", &ParticleSystem::simulationSpace)
        .Add("renderMode", &ParticleSystem::renderMode)
        .Add("velocityScale", &ParticleSystem::velocityScale)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("material", &ParticleSystem::material);
}

void ParticleSystem::OnEnable() {
    // The effect's own sequence, the same on every run of the same content.
    state_->random = 0x9e3779b9u ^ (static_cast<std::uint32_t>(Id()) * 2654435761u);
    // Zero is the one state the generator cannot leave.
    if (state_->random == 0) state_->random = 1;
    GetWorld().GetService<Renderer>().Add(*this);
    if (playOnAwake) {
        // Clears a leftover pause or running cycle, which would make Play resume or return instead
        // of starting afresh.
        Stop(true);
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // An inactive effect neither shows nor keeps what it was doing.
    Stop(true);
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
