// CPU particle systems: sparks, steam, blood, the pepper spray. Simulation
// only; the renderer draws `particles()`.
//
// Rules scripts rely on:
//  - Play starts emitting (the burst at once, then `emissionRate` per second);
//    playing a system that already emits changes nothing.
//  - StopEmission lets the living particles finish; Stop also clears them.
//  - IsPlaying is true while the system emits or has living particles.
//  - Particles live in world space and simulate on scaled time after
//    LateUpdate (they halt at time scale 0).
//  - Collisions: with `collision` set, each moving particle asks the world's
//    collision query (installed by physics; none means no hits). The scripts on
//    the emitter that implement ParticleCollisionHandler hear once per frame
//    for every object hit; a particle that hits dies. Physics may also report
//    a hit directly through ReportCollision.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    Color color;
    float size = 0.05f;
};

// What a particle hit.
struct ParticleHit {
    GameObject* object = nullptr;
    Vec3 point;
};

// Whether a particle of `radius` metres moving from `from` to `to` hits a solid on `layerMask`.
using ParticleCollisionQuery = std::function<bool(Vec3 from, Vec3 to, float radius, int layerMask, ParticleHit& hit)>;

// Implemented by scripts on an emitter that want to hear what its particles hit.
class ParticleCollisionHandler {
public:
    virtual ~ParticleCollisionHandler() = default;
    // `other` is the object a particle hit this frame.
    virtual void OnParticleCollision(GameObject& other) = 0;
};

class ParticleSystem : public Component {
public:
    // Particles per second while emitting.
    float emissionRate = 10;
    // Particles emitted at once by Play.
    int burst = 0;
    // Seconds each particle lives.
    float lifetime = 1;
    // Start speed in metres per second, along the emitter's forward within the spread cone.
    float speed = 2;
    // Half-angle of the emission cone in degrees (0: straight ahead).
    float spreadDegrees = 15;
    float size = 0.05f;
    // Colour at birth and at death (linear in between).
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    // Times standard gravity (0: floats, 1: falls like a stone).
    float gravity = 0;
    // Emission stops after `duration` seconds unless looping.
    bool looping = true;
    float duration = 1;
    bool playOnEnable = true;
    int maxParticles = 1000;
    // Hits against the world's collision query.
    bool collision = false;
    float collisionRadius = 0.05f;
    int collisionMask = -1;
    int seed = 1;

    // Starts emitting.
    void Play();
    // Stops emitting and clears every particle.
    void Stop();
    // Stops emitting; living particles finish their lives.
    void StopEmission();
    // Emits `count` particles at once.
    void Emit(int count);
    // True while the system emits or has living particles.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Hits of the last simulated frame.
    const std::vector<ParticleHit>& collisionEvents() const { return hits_; }

    // Advances the particles by `dt` scaled seconds.
    void Simulate(float dt);
    // For physics: a particle of this system hit `other` at `point`; tells the emitter's scripts at once.
    void ReportCollision(GameObject& other, Vec3 point);

    static void Reflect(TypeBuilder<ParticleSystem>& t) {
        t.Field("emissionRate", &ParticleSystem::emissionRate)
            .Field("burst", &ParticleSystem::burst)
            .Field("lifetime", &ParticleSystem::lifetime)
            .Field("speed", &ParticleSystem::speed)
            .Field("spreadDegrees", &ParticleSystem::spreadDegrees)
            .Field("size", &ParticleSystem::size)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("gravity", &ParticleSystem::gravity)
            .Field("looping", &ParticleSystem::looping)
            .Field("duration", &ParticleSystem::duration)
            .Field("playOnEnable", &ParticleSystem::playOnEnable)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("collision", &ParticleSystem::collision)
            .Field("collisionRadius", &ParticleSystem::collisionRadius)
            .Field("collisionMask", &ParticleSystem::collisionMask)
            .Field("seed", &ParticleSystem::seed)
            .Method("Play", &ParticleSystem::Play)
            .Method("Stop", &ParticleSystem::Stop)
            .Method("StopEmission", &ParticleSystem::StopEmission);
    }

protected:
    void EngineAwake() override;
    void EngineEnable() override;
    void EngineDisable() override;

private:
    void Spawn();
    void Tell(const std::vector<Ref<GameObject>>& others);

    std::vector<Particle> particles_;
    std::vector<ParticleHit> hits_;
    Random random_;
    bool emitting_ = false;
    float emitted_ = 0;  // fraction of a particle owed by the rate
    float elapsed_ = 0;  // seconds since Play
};

// Simulates every live particle system once per frame, after animation.
class ParticleModule : public Module {
public:
    explicit ParticleModule(World& world) : world_(world) {}
    int order() const override { return 200; }
    void LatePhase(float dt) override;

    // Installs the collision query (physics does; tests may); an empty function removes it.
    void SetCollisionQuery(ParticleCollisionQuery query) { query_ = std::move(query); }
    const ParticleCollisionQuery& collisionQuery() const { return query_; }

    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);

private:
    World& world_;
    ParticleCollisionQuery query_;
    std::vector<ParticleSystem*> live_;
};

}  // namespace morva
