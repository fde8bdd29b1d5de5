#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/app_description.h"
#include "engine/core/world.h"

namespace morva {
namespace {

// The runner takes the window title, the data folder and the scene order from the game's description.
TEST(MorvaApp, DescribesItsScenesInBuildOrderAndKeepsItsDataFolder) {
    const AppDescription& app = DescribedApp();
    EXPECT_EQ(app.name, "Morva");
    EXPECT_EQ(app.dataFolder, "morva") << "saved settings stay where earlier versions wrote them";
    EXPECT_EQ(app.buildOrder, (std::vector<std::string>{"Splash", "Menu", "Scene", "EndScene"}));
    World world;
    for (const std::string& scene : app.buildOrder)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(world.contentDir()) / "scenes" / (scene + ".json")))
            << scene;
}

}  // namespace
}  // namespace morva
