// The remote door in the real house, played from a script of input on the
// first morning: the remote taken from the sofa, pressed out of reach (only
// the "get closer" text and a click), pressed again by the small door (the
// lock opens for good) and the door opened with the door button. Also the
// house's own texts and counters: they sit where the scene puts them.
#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphics.h"
#include "game/common/settings_keys.h"
#include "game/escape/openable_doors.h"
#include "game/player/inventory.h"
#include "game/player/random_places.h"
#include "game/player/remote_control.h"
#include "game_fixture.h"

namespace morva {
namespace {

constexpr const char* kDoor = "House/GroundFloor/LivingRoom/remoteDoor";
constexpr const char* kLock = "House/GroundFloor/LivingRoom/remoteDoorLock";

class RemoteDoorHouse : public testing::GameTest {
protected:
    RemoteDoorHouse() { ExpectTheHousesLaterObjects(); }
    void SetUp() override {
        // Morva keeps to other rooms on this morning, and the first placement group leaves the way clear.
        world.random().Seed(9);
        SetSetting(keys::randomNR, 1);
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        inventory = world.Find("GameController")->GetComponent<InventoryController>();
        ASSERT_NE(inventory, nullptr);
    }
    // By path from a root, switched off or not.
    GameObject* Path(const std::string& path) {
        GameObject* o = nullptr;
        size_t from = 0;
        while (from <= path.size()) {
            const size_t to = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, to - from);
            GameObject* next = nullptr;
            for (GameObject* c : o ? o->children() : world.Roots())
                if (c->name() == name) next = c;
            o = next;
            if (!o) break;
            from = to + 1;
        }
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    int Clicks() { return world.GetModule<AudioSystem>().CountPlays("RemoteClick"); }
    InventoryController* inventory = nullptr;
};

TEST_F(RemoteDoorHouse, TheRemoteOpensTheSmallDoorOnlyFromCloseBy) {
    InputScript script;
    ASSERT_EQ(LoadInputScript(MORVA_TEST_DATA_DIR "/fixtures/play/remote_door.txt", script), "");
    world.GetModule<Input>().Play(std::move(script));
    GameObject* door = Path(kDoor);
    GameObject* button = Path("HUD/remoteAndSprayButtonParent/useRemoteButton");
    ASSERT_TRUE(door && button);
    auto* remote = button->GetComponent<UseRemote>();
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(door->tag(), "smalldoorLocked");

    RunUntil(40.6);
    ASSERT_TRUE(inventory->haveremote) << "the remote is taken from the sofa";
    EXPECT_TRUE(Active("useRemoteButton"));

    // Out of reach: the text for 3.0 s and a click, nothing else.
    RunUntil(41.2);
    EXPECT_TRUE(Active("needToGetCloserText"));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(door->tag(), "smalldoorLocked");
    EXPECT_FALSE(remote->doorUnlocked);
    RunUntil(44.1);
    EXPECT_FALSE(Active("needToGetCloserText"));

    // By the door: the lock opens and stays open.
    RunUntil(45.8);
    EXPECT_TRUE(remote->doorUnlocked);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(door->tag(), "smalldoorClosed");
    EXPECT_TRUE(Path(std::string(kLock) + "/lockOpen")->activeSelf());
    EXPECT_FALSE(Path(std::string(kLock) + "/lockClosed")->activeSelf());
    EXPECT_FALSE(Path(std::string(kLock) + "/lockCollider")->activeSelf());
    EXPECT_TRUE(Path(std::string(kLock) + "/lockSound")->activeSelf());
    EXPECT_EQ(Path(std::string(kLock) + "/lockLamp")->GetComponent<MeshRenderer>()->material().GetColor("_Color"),
              Color(0, 1, 0, 1));
    EXPECT_FALSE(Active("needToGetCloserText"));

    // The door button opens the small door.
    RunUntil(50.5);
    EXPECT_TRUE(door->GetComponent<OpenCloseSmallDoors>()->DoorOpen);
    EXPECT_EQ(door->tag(), "smalldoorOpen");
}

TEST_F(RemoteDoorHouse, TheCountersTheSinkingTextsAndTheRandomPlacesAreInTheHouse) {
    RunFor(0.1);
    EXPECT_EQ(Path("HUD/counters/bookCounter")->GetComponent<Text>()->text(), "0 / 8");
    EXPECT_EQ(Path("HUD/counters/keyCounterParent/keyCount")->GetComponent<Text>()->text(), "0");
    EXPECT_FALSE(Active("allaBooksSkylt"));
    EXPECT_FALSE(Active("needToGetOutText"));
    // One strange key, one crowbar and one gas can are out, each at one of its places.
    auto count = [&](const char* prefix, int n) {
        int on = 0;
        for (int i = 1; i <= n; ++i) on += Path(std::string("House/RandomPlaces/") + prefix + std::to_string(i))->activeSelf();
        return on;
    };
    EXPECT_EQ(count("keyPlace", 3), 1);
    EXPECT_EQ(count("kofotPlace", 3), 1);
    EXPECT_EQ(count("dunkPlace", 4), 1);
    EXPECT_EQ(world.FindAllWithTag("specialkey").size(), 1u);
    EXPECT_EQ(world.FindAllWithTag("gascan").size(), 1u);
    EXPECT_EQ(Path("House/Garage/doorOpener")->tag(), "dooropener");
    EXPECT_EQ(Path("House/Basement/plankaDoorHolder/crowbarBild")->activeSelf(), true);
}

}  // namespace
}  // namespace morva
