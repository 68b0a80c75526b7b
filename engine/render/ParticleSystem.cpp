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

// A copy plays its own particles: none are carried over.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      lifetimeJitter(other.lifetimeJitter),
      startSpeed(other.startSpeed),
      speedJitter(other.speedJitter),
      startVelocity(other.startVelocity),
      startSize(other.startSize),
      sizeJitter(other.sizeJitter),
      startColor(other.startColor),
      sizeAtBirth(other.sizeAtBirth),
      sizeAtDeath(other.sizeAtDeath),
      colorAtBirth(other.colorAtBirth),
      colorAtDeath(other.colorAtDeath),
      gravity(other.gravity),
      drag(other.drag),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeRadius(other.shapeRadius),
      coneAngle(other.coneAngle),
      simulationSpace(other.simulationSpace),
      renderMode(other.renderMode),
      velocityScale(other.velocityScale),
      maxParticles(other.maxParticles),
      material(other.material) {}

float ParticleSystem::Random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ & 0xffffffu) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case EmitShape::Point:
            break;
        case EmitShape::Sphere: {
            // A uniform direction, at a uniform depth in the ball.
            const float z = Random01() * 2.0f - 1.0f;
            const float angle = Random01() * 2.0f * kPi;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vec3(r * std::cos(angle), r * std::sin(angle), z);
            position = direction * (shapeRadius * std::cbrt(Random01()));
            break;
        }
        case EmitShape::Cone: {
            const float angle = Random01() * 2.0f * kPi;
            const float spread =
                std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDegToRad) * std::sqrt(Random01());
            const Vec2 disc(std::cos(angle), std::sin(angle));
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
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = GetTransform();
        position = t.TransformPoint(position);
        velocity = t.TransformDirection(velocity);
    }
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.age = 0.0f;
    p.lifetime = std::max(Jitter(startLifetime, lifetimeJitter), 1e-3f);
    p.baseSize = Jitter(startSize, sizeJitter);
    p.baseColor = startColor;
    p.size = p.baseSize * sizeAtBirth;
    p.color = p.baseColor * colorAtBirth;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    const float damping = std::max(0.0f, 1.0f - drag * dt);
    std::erase_if(particles_, [&](Particle& p) {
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

    if (playing_ && emitting_) {
        // Bursts may have been set after Play.
        auto earlier = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
        if (!std::is_sorted(bursts.begin(), bursts.end(), earlier))
            std::stable_sort(bursts.begin(), bursts.end(), earlier);
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // Walk the step through cycle ends, so a long step still fires every burst once per cycle.
        while (remaining > 0.0f && emitting_) {
            const float step = std::min(remaining, cycle - time_);
            time_ += step;
            remaining -= step;
            emitDebt_ += rateOverTime * step;
            const int count = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(count);
            Emit(count);
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_)
                Emit(bursts[nextBurst_++].count);
            // A tolerance: sixty steps of 1/60 s make a whole second.
            if (time_ >= cycle - 1e-5f) {
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycle)
                    Emit(bursts[nextBurst_++].count);
                if (looping) {
                    time_ = 0.0f;
                    nextBurst_ = 0;
                    // A burst at time 0 of the next cycle fires with it.
                    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f)
                        Emit(bursts[nextBurst_++].count);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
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
    random_ = 0x9e3779b9u ^ (static_cast<std::uint32_t>(Id()) * 2654435761u);
    if (random_ == 0) random_ = 1;
    GetWorld().GetService<Renderer>().Add(*this);
    if (playOnAwake) {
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
