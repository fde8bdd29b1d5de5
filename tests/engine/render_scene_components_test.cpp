// The renderer's kept list of the world's lamps (and renderers, cameras):
// always the active ones in the world's order, whatever changed since the
// last frame, as a fresh search of the world would find them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/light.h"
#include "engine/render/scene_components.h"

namespace morva {
namespace {

std::vector<Light*> Searched(World& world) {
    std::vector<Light*> out;
    for (Light* l : world.FindComponents<Light>())
        if (l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

TEST(SceneComponents, KeepsFindingTheActiveOnesInTheWorldsOrderThroughEveryChange) {
    World world;
    world.MakeCurrent();
    GameObject* room = world.CreateObject("Room");
    GameObject* hall = world.CreateObject("Hall");
    Light* a = world.CreateObject("A", hall)->AddComponent<Light>();
    Light* b = world.CreateObject("B", room)->AddComponent<Light>();
    Light* c = world.CreateObject("C")->AddComponent<Light>();
    SceneComponents<Light> kept;
    std::vector<Light*> got;
    kept.Active(world, got);
    EXPECT_EQ(got, (std::vector<Light*>{a, b, c})) << "in the order they were made, not the tree's";

    // Changes that leave the world's structure as it was: switched off, hidden.
    b->SetEnabled(false);
    hall->SetActive(false);
    kept.Active(world, got);
    EXPECT_EQ(got, (std::vector<Light*>{c}));
    EXPECT_EQ(got, Searched(world));
    b->SetEnabled(true);
    hall->SetActive(true);

    // A lamp added, one moved under another parent, one destroyed.
    Light* d = world.CreateObject("D", room)->AddComponent<Light>();
    c->gameObject().transform().SetParent(&hall->transform());
    world.Destroy(&b->gameObject());
    world.Step(World::kFixedDeltaTime);
    kept.Active(world, got);
    EXPECT_EQ(got, (std::vector<Light*>{a, c, d}));
    EXPECT_EQ(got, Searched(world));
}

TEST(SceneComponents, AnotherWorldIsSearchedAfresh) {
    SceneComponents<Light> kept;
    std::vector<Light*> got;
    for (int round = 0; round < 3; ++round) {
        auto world = std::make_unique<World>();
        world->MakeCurrent();
        std::vector<Light*> made;
        for (int i = 0; i <= round; ++i) made.push_back(world->CreateObject("Lamp")->AddComponent<Light>());
        kept.Active(*world, got);
        EXPECT_EQ(got, made) << "round " << round;
    }
}

}  // namespace
}  // namespace morva
