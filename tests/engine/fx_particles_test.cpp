// Particle systems: emission, stopping, and hits reported to the emitter's scripts.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/fx/particle_system.h"

namespace morva {
namespace {

constexpr float kFrame = 0.02f;

// The spray's hit script: notes every object its particles touch.
class SprayHitRecorder : public Behaviour, public ParticleCollisionHandler {
public:
    std::vector<std::string> hits;
    void OnParticleCollision(GameObject& other) override { hits.push_back(other.name() + "@" + std::to_string(world().frameCount())); }
};

// A stand-in for physics: solid spheres the query tests segments against.
struct Sphere {
    GameObject* object;
    float radius;
};
ParticleCollisionQuery SphereQuery(std::vector<Sphere> spheres) {
    return [spheres](Vec3 from, Vec3 to, float radius, int, ParticleHit& hit) {
        for (const Sphere& s : spheres) {
            Vec3 c = s.object->transform().position();
            Vec3 d = to - from;
            float len2 = d.SqrLength();
            float t = len2 > 0 ? Clamp01(Dot(c - from, d) / len2) : 0;
            Vec3 closest = from + d * t;
            if (Distance(closest, c) <= s.radius + radius) {
                hit.object = s.object;
                hit.point = closest;
                return true;
            }
        }
        return false;
    };
}

class Particles : public ::testing::Test {
protected:
    ParticleSystem* Emitter(float rate, int burst = 0) {
        GameObject* o = world.CreateObject("Spray");
        auto* p = o->AddComponent<ParticleSystem>();
        p->Stop();  // it started on enable; each test plays it itself
        p->playOnEnable = false;
        p->emissionRate = rate;
        p->burst = burst;
        p->lifetime = 0.5f;
        p->speed = 5;
        p->spreadDegrees = 10;
        return p;
    }
    World world;
};

TEST_F(Particles, PlayEmitsTheBurstAtOnceThenAtTheRate) {
    ParticleSystem* p = Emitter(50, 5);
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    EXPECT_EQ(p->particleCount(), 5);
    p->Play();  // already emitting: no second burst
    EXPECT_EQ(p->particleCount(), 5);
    world.Run(0.2f, kFrame);
    EXPECT_NEAR(p->particleCount(), 15, 1);  // 50 a second for 0.2 s, the burst still alive
    world.Run(0.4f, kFrame);
    EXPECT_NEAR(p->particleCount(), 25, 1);  // lifetime 0.5 s at 50 a second
    // They fly along the emitter's forward (+Z), within the spread cone.
    for (const Particle& q : p->particles()) {
        EXPECT_GT(q.velocity.z, 0);
        EXPECT_LE(Angle(q.velocity, Vec3::Forward()), 10.01f);
        EXPECT_LT(q.color.a, 1.0f);  // fading towards the end colour
    }
}

TEST_F(Particles, StopEmissionLetsParticlesFinishAndStopClearsThem) {
    ParticleSystem* p = Emitter(50);
    p->Play();
    world.Run(0.3f, kFrame);
    p->StopEmission();
    const int alive = p->particleCount();
    EXPECT_GT(alive, 0);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->isEmitting());
    world.Run(0.2f, kFrame);
    EXPECT_LT(p->particleCount(), alive);
    world.Run(0.4f, kFrame);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());

    p->Play();
    world.Run(0.1f, kFrame);
    EXPECT_GT(p->particleCount(), 0);
    p->StopEmission();
    p->Stop();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(Particles, NonLoopingSystemStopsEmittingAfterItsDuration) {
    ParticleSystem* p = Emitter(100);
    p->looping = false;
    p->duration = 0.1f;
    p->Play();
    world.Run(0.3f, kFrame);
    EXPECT_FALSE(p->isEmitting());
    world.Run(0.5f, kFrame);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(Particles, HitsAreReportedToTheEmittersScriptsOncePerFrameAndTheParticleDies) {
    ParticleSystem* p = Emitter(100);
    p->collision = true;
    auto* recorder = p->gameObject().AddComponent<SprayHitRecorder>();
    GameObject* morva = world.CreateObject("Morva");
    morva->transform().SetPosition({0, 0, 1});
    world.GetModule<ParticleModule>().SetCollisionQuery(SphereQuery({{morva, 0.4f}}));
    p->Play();
    world.Run(0.3f, kFrame);
    ASSERT_FALSE(recorder->hits.empty());
    EXPECT_EQ(recorder->hits.front().rfind("Morva@", 0), 0u);
    // Many particles hit each frame, but the script hears once per frame.
    std::vector<std::string> unique(recorder->hits);
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), recorder->hits.size());
    // No particle gets past her.
    for (const Particle& q : p->particles()) EXPECT_LT(q.position.z, 1.0f);

    // Out of the way, nothing is hit.
    morva->transform().SetPosition({5, 0, 1});
    recorder->hits.clear();
    world.Run(0.2f, kFrame);
    EXPECT_TRUE(recorder->hits.empty());
}

TEST_F(Particles, WithoutACollisionQueryNothingIsHitAndPhysicsMayReportDirectly) {
    ParticleSystem* p = Emitter(100);
    p->collision = true;
    auto* recorder = p->gameObject().AddComponent<SprayHitRecorder>();
    p->Play();
    world.Run(0.2f, kFrame);
    EXPECT_TRUE(recorder->hits.empty());
    GameObject* wall = world.CreateObject("Wall");
    p->ReportCollision(*wall, {0, 0, 2});
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_EQ(recorder->hits[0].rfind("Wall@", 0), 0u);
}

TEST_F(Particles, SwitchedOffEmitterStopsAndPlayOnEnableStartsItAgain) {
    SceneLoader loader(world);
    auto result = loader.LoadText(R"({"objects": [{"name": "Steam", "components": [
        {"type": "ParticleSystem", "emissionRate": 20, "lifetime": 2, "startColor": [1, 1, 1, 0.5]}]}]})",
                                  "fixture.json");
    ASSERT_TRUE(result.ok) << result.error;
    GameObject* steam = world.Find("Steam");
    auto* p = steam->GetComponent<ParticleSystem>();
    world.Run(0.5f, kFrame);
    EXPECT_NEAR(p->particleCount(), 10, 1);
    steam->SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    steam->SetActive(true);
    EXPECT_TRUE(p->isEmitting());
    // At time scale 0 nothing moves or is born.
    world.SetTimeScale(0);
    const int count = p->particleCount();
    world.Run(0.5f, kFrame);
    EXPECT_EQ(p->particleCount(), count);
}

}  // namespace

MORVA_REGISTER(SprayHitRecorder, Behaviour)

}  // namespace morva
