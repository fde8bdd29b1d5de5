/*
 * Emits particles in a cone, ages and moves them, and tells the emitter's scripts what they
 * struck. Enabling an emitter registers it with the world's module, whose LatePhase runs Simulate
 * on the enabled ones; disabling unregisters and clears it. A step spawns first, then moves the
 * whole pool, then erases the dead, and calls handlers last, when the particle vector is no longer
 * being walked and a handler may stop the system or emit more.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

namespace morva {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::EngineAwake() { random_.Seed(static_cast<uint64_t>(seed)); }

void ParticleSystem::EngineEnable() {
    world().GetModule<ParticleModule>().Register(this);
    if (playOnEnable) Play();
}

void ParticleSystem::EngineDisable() {
    if (auto* m = world().FindModule<ParticleModule>()) m->Unregister(this);
    // A switched-off emitter shows nothing when it comes back.
    Stop();
}

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    elapsed_ = 0;
    emitted_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::StopEmission() { emitting_ = false; }

void ParticleSystem::Emit(int count) {
    // Living particles count against the limit: with 990 alive of 1000, a request for 50 adds 10
    // and the rest are dropped, not owed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // A direction inside the cone around the emitter's forward, spread evenly over its disc.
    const float spread = Clamp(spreadDegrees, 0, 180) * kDegToRad;
    const float cosMax = std::cos(spread);
    // An even pick of the cosine gives equal areas of the spherical cap equal chances; an even
    // pick of the angle would crowd the axis. At 90 degrees cosMax is 0, so a random value of 0.25
    // gives cosine 0.75, about 41 degrees off forward.
    const float cosTheta = 1 - random_.Value() * (1 - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random_.Range(0, 2 * kPi);
    Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * speed;
    // The floor keeps the age / lifetime division in Simulate away from zero.
    p.lifetime = std::max(lifetime, 1e-3f);
    p.color = startColor;
    p.size = size;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Cleared before the dt test, so a paused frame shows no stale hits.
    hits_.clear();
    if (dt <= 0) return;
    if (emitting_) {
        elapsed_ += dt;
        float span = dt;
        if (!looping && elapsed_ >= duration) {
            // Only the time before the end counts: with duration 1, elapsed 1.05 and dt 0.1, span
            // is 0.05.
            span = std::max(0.0f, dt - (elapsed_ - duration));
            emitting_ = false;
        }
        emitted_ += emissionRate * span;
        int due = static_cast<int>(std::floor(emitted_));
        // The fraction carries over, so slow rates still emit: 10 per second at dt 0.016 owes 0.16
        // a frame and first spawns on the seventh.
        emitted_ -= static_cast<float>(due);
        Emit(due);
    }
    auto* module = world().FindModule<ParticleModule>();
    const ParticleCollisionQuery* query = collision && module && module->collisionQuery() ? &module->collisionQuery() : nullptr;
    std::vector<Ref<GameObject>> touched;
    const Vec3 fall{0, -kGravity * gravity, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += fall * dt;
        Vec3 next = p.position + p.velocity * dt;
        ParticleHit hit;
        if (query && (*query)(p.position, next, collisionRadius, collisionMask, hit) && hit.object &&
            hit.object != &gameObject()) {
            hits_.push_back(hit);
            // Every hit stays in hits_, but handlers hear of an object once per step however many
            // particles struck it.
            if (std::find(touched.begin(), touched.end(), Ref<GameObject>(hit.object)) == touched.end())
                touched.emplace_back(hit.object);
            p.age = p.lifetime;  // spent on what it hit
            continue;
        }
        p.position = next;
        p.color = Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    Tell(touched);
}

void ParticleSystem::ReportCollision(GameObject& other, Vec3 point) {
    hits_.push_back({&other, point});
    Tell({Ref<GameObject>(&other)});
}

void ParticleSystem::Tell(const std::vector<Ref<GameObject>>& others) {
    if (others.empty()) return;
    std::vector<Ref<Component>> receivers;
    for (auto& c : gameObject().components())
        if (dynamic_cast<ParticleCollisionHandler*>(c.get())) receivers.emplace_back(c.get());
    for (const Ref<GameObject>& other : others) {
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            GameObject* o = other.get();
            // Checked again before each call, because an earlier handler may have disabled or
            // destroyed either side.
            if (!c || !o || !c->isActiveAndEnabled()) continue;
            world().Guard(*c, "OnParticleCollision",
                          [&] { dynamic_cast<ParticleCollisionHandler*>(c)->OnParticleCollision(*o); });
        }
    }
}

void ParticleModule::Register(ParticleSystem* p) {
    // A second entry would simulate the system twice a frame.
    if (std::find(live_.begin(), live_.end(), p) == live_.end()) live_.push_back(p);
}

void ParticleModule::Unregister(ParticleSystem* p) {
    live_.erase(std::remove(live_.begin(), live_.end(), p), live_.end());
}

void ParticleModule::LatePhase(float dt) {
    // Handlers may switch emitters off; nothing is freed before the end of the frame.
    std::vector<ParticleSystem*> batch = live_;
    // Walking the copy keeps the loop valid when a handler makes live_ change; an emitter
    // registered meanwhile waits for the next frame.
    for (ParticleSystem* p : batch)
        if (p->isActiveAndEnabled()) p->Simulate(dt);
    (void)world_;
}

MORVA_REGISTER(ParticleSystem, Component)

}  // namespace morva
