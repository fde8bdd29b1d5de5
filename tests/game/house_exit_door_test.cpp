// The exit door in the real house, in practice with both extra locks: the
// player takes each tool in turn with the item ray, removes every lock with
// it and opens the door with the house key; the escape ending loads.
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/common/settings_keys.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/exit_door.h"
#include "game/player/inventory.h"
#include "game/player/pickup.h"
#include "game_fixture.h"

namespace morva {
namespace {

class HouseExitDoor : public testing::GameTest {
protected:
    HouseExitDoor() { ExpectTheHousesLaterObjects(); }
    void SetUp() override {
        SetSetting(keys::DiffData, 4);
        SetSetting(keys::twoLocksOnOff, 1);
        SetSetting(keys::randomNR, 3);
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        player = world.FindIncludingInactive("Player");
        inventory = world.Find("GameController")->GetComponent<InventoryController>();
        door = world.Find("GameController")->GetComponent<CheckExitDoor>();
        pickup = player->GetComponent<PickUp>();
        ASSERT_TRUE(inventory && pickup && door);
        StepUntil([&] { return player->activeInHierarchy(); }, 60);
        ASSERT_TRUE(player->activeInHierarchy());
        eye = pickup->SeeRay.get();
        ASSERT_NE(eye, nullptr);
    }
    // One press of the action button with the view's ray from `from` along `dir`.
    void PressAt(Vec3 from, Vec3 dir) {
        const Quat look = Quat::LookRotation(dir, std::abs(dir.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
        eye->transform().SetPositionAndRotation(from, look);
        world.Step(0.02f);
        pickup->pickUp = true;
        eye->transform().SetPositionAndRotation(from, look);
        world.Step(0.02f);
        eye->transform().SetPositionAndRotation(from, look);
        world.Step(0.02f);
    }
    // Takes the item with `tag` that this game put out, looking down at it.
    void Take(const char* tag, Item item) {
        GameObject* found = nullptr;
        for (GameObject* o : world.FindAllWithTag(tag))
            if (!found) found = o;
        ASSERT_NE(found, nullptr) << "no " << tag << " out in the house";
        PressAt(found->transform().position() + Vec3(0, 0.8f, 0), Vec3(0, -1, 0));
        ASSERT_TRUE(inventory->Have(item)) << found->Path() << " was not taken";
    }
    // Works the lock at `path` from 0.8 m in front of it (the side facing +z unless told).
    void Work(const char* path, Vec3 facing = Vec3(0, 0, 1)) {
        GameObject* lock = world.FindPath(path);
        if (!lock) {
            const std::string p = path;
            lock = world.FindIncludingInactive(p.substr(p.rfind('/') + 1));
        }
        ASSERT_NE(lock, nullptr) << path;
        ASSERT_TRUE(lock->activeInHierarchy()) << path;
        const Vec3 at = lock->transform().position();
        PressAt(at + facing * 0.8f, facing * -1.0f);
    }

    GameObject* player = nullptr;
    GameObject* eye = nullptr;
    InventoryController* inventory = nullptr;
    PickUp* pickup = nullptr;
    CheckExitDoor* door = nullptr;
};

TEST_F(HouseExitDoor, PracticeWithBothLocksTheToolsOpenEveryLockAndTheKeyTheDoor) {
    const std::string locks = "House/GroundFloor/Hall/exitDoorLocks/";
    // The day start has already moved "randomNR" on to the next game's group.
    const int group = GetSetting(keys::randomNR);
    const std::string note = "padlockCodePL" + std::to_string(group % 5 + 1);
    const std::string battery = "battery" + std::to_string(group % 5 + 1);
    for (const std::string& name : {std::string("extraLock"), std::string("extraLockHard"),
                                     std::string("extraLockExtreme"), note, battery})
        EXPECT_TRUE(Active(name.c_str())) << name;
    // She is not in the house in practice.
    EXPECT_FALSE(world.FindIncludingInactive("Morva")->GetComponent<Collider>()->enabled());
    world.FindIncludingInactive("MorvaParent")->SetActive(false);

    Take("hanglockkey", Item::hanglockKey);
    Work((locks + "hanglock").c_str());
    EXPECT_TRUE(door->hangLockBort);

    Take("hammer", Item::hammare);
    Work((locks + "plank1").c_str());
    EXPECT_TRUE(door->planka1Bort);
    Work((locks + "plank2").c_str());
    EXPECT_TRUE(door->planka2Bort);

    Take("avbitare", Item::avbitare);
    Work((locks + "blueKabel").c_str());
    EXPECT_TRUE(door->lampa1ok);
    Work("House/Basement/cellarCable/blueKabelCellar", Vec3(0, 0, -1));
    EXPECT_TRUE(door->lampa2ok);

    Take("dpadlockCode", Item::padlockCode);
    Work((locks + "extraLock/Dpadlock").c_str());
    EXPECT_TRUE(door->DpadlockBort);

    Take("battery", Item::battery);
    Work((locks + "extraLockHard/BatteryLock").c_str());
    EXPECT_TRUE(door->batteryLockOk);

    // Too early, with the lever lock still on: the key only brings the hint.
    Take("exitkey", Item::exitKey);
    Work("House/GroundFloor/Hall/ExitDoor/Leaf");
    EXPECT_TRUE(world.FindIncludingInactive("CantopenDoorYetText")->activeSelf());
    EXPECT_FALSE(pickup->playerTaken);

    // The lever needs no tool; then the key again.
    Work((locks + "extraLockExtreme/Spak").c_str());
    EXPECT_TRUE(door->extremeLockOk);
    Work("House/GroundFloor/Hall/ExitDoor/Leaf");
    EXPECT_TRUE(pickup->playerTaken);
    const double opened = world.time();
    RunUntil(opened + 4.9);
    EXPECT_NE(world.sceneName(), "EndScene");
    RunUntil(opened + 5.1);
    EXPECT_EQ(world.sceneName(), "EndScene");
}

TEST_F(HouseExitDoor, EveryNoteAndBatteryPlaceLiesOnAFloorWithinReach) {
    world.FindIncludingInactive("MorvaParent")->SetActive(false);
    for (int i = 1; i <= 5; ++i)
        for (const auto& [place, item] : {std::pair{"padlockCodePL", Item::padlockCode}, std::pair{"battery", Item::battery}}) {
            const std::string name = place + std::to_string(i);
            SCOPED_TRACE(name);
            GameObject* group = world.FindIncludingInactive(name);
            ASSERT_NE(group, nullptr);
            group->SetActive(true);
            ASSERT_EQ(group->children().size(), 1u);
            GameObject* loose = group->children().front();
            // Something solid right under it: it lies on a floor or a table.
            RaycastHit below;
            const Vec3 at = loose->transform().position();
            auto* own = loose->GetComponent<Collider>();
            own->SetEnabled(false);
            world.Step(0.02f);
            EXPECT_TRUE(Physics::Raycast(at + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), below, 0.4f) &&
                        std::abs(below.point.y - (at.y - 0.005f)) < 0.1f)
                << "nothing under " << at.x << " " << at.y << " " << at.z;
            own->SetEnabled(true);
            inventory->Have(item) = false;
            PressAt(at + Vec3(0, 0.8f, 0), Vec3(0, -1, 0));
            EXPECT_TRUE(inventory->Have(item)) << "not taken";
        }
}

}  // namespace
}  // namespace morva
