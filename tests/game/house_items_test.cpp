// The items in the real house: every catalogue item lies somewhere with its
// hand model, template and name; each placement group holds every escape
// item; the first morning's scripted play takes two items and a capture drops
// the held one where it happened; the breaking floor lets the player fall and
// the laid plank carries them across.
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/collider.h"
#include "game/daycycle/capture.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/lock_targets.h"
#include "game/player/inventory.h"
#include "game/player/pickup.h"
#include "game/player/plank_bridge.h"
#include "game_fixture.h"

namespace morva {
namespace {

class HouseItems : public testing::GameTest {
protected:
    HouseItems() { ExpectTheHousesLaterObjects(); }
    void SetUp() override {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        player = world.FindIncludingInactive("Player");
        inventory = world.Find("GameController")->GetComponent<InventoryController>();
        pickup = player->GetComponent<PickUp>();
        ASSERT_TRUE(inventory && pickup);
    }
    void Walk(GameObject* o, const std::function<void(GameObject*)>& visit) {
        visit(o);
        for (GameObject* c : o->children()) Walk(c, visit);
    }
    std::vector<GameObject*> Tagged(const std::string& tag) {
        std::vector<GameObject*> out;
        for (GameObject* root : world.Roots())
            Walk(root, [&](GameObject* o) {
                if (o->tag() == tag) out.push_back(o);
            });
        return out;
    }
    void RunUntilUp() {
        auto* enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 60);
        ASSERT_TRUE(player->activeInHierarchy());
        world.FindIncludingInactive("MorvaParent")->SetActive(false);  // she would catch the walker
    }
    // Off, move, on: the player's mover takes the new pose.
    void Teleport(Vec3 p) {
        player->SetActive(false);
        player->transform().SetPosition(p);
        player->SetActive(true);
    }
    GameObject* player = nullptr;
    InventoryController* inventory = nullptr;
    PickUp* pickup = nullptr;
};

TEST_F(HouseItems, EveryCatalogueItemLiesInTheHouseWithItsHandTemplateAndName) {
    const size_t items = AimRowsInOrder().size() - LockRowsInOrder().size();
    for (const AimRow& row : AimRowsInOrder()) {
        if (&row - AimRowsInOrder().data() >= static_cast<std::ptrdiff_t>(items)) break;  // the targets follow
        SCOPED_TRACE(row.tag);
        auto loose = Tagged(row.tag);
        ASSERT_FALSE(loose.empty()) << "nothing in the house is tagged " << row.tag;
        for (GameObject* o : loose) {
            auto* solid = o->GetComponent<Collider>();
            ASSERT_NE(solid, nullptr) << o->Path() << " has no collider of its own";
            EXPECT_FALSE(solid->isTrigger) << o->Path();
            for (GameObject* child : o->children()) EXPECT_EQ(child->GetComponent<Collider>(), nullptr) << child->Path();
        }
        if (row.nameText) EXPECT_NE((pickup->*row.nameText).get(), nullptr) << "no name text";
        if (row.item == Item::Count) continue;
        GameObject* hand = inventory->Hand(row.item).get();
        ASSERT_NE(hand, nullptr) << "no hand model";
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_NE(hand->transform().parent(), nullptr);
        EXPECT_NE(hand->Path().find("Main Camera"), std::string::npos) << hand->Path();
        GameObject* proto = inventory->Template(row.item).get();
        ASSERT_NE(proto, nullptr) << "no template";
        EXPECT_EQ(proto->tag(), row.tag);
        EXPECT_NE(proto->GetComponent<Collider>(), nullptr);
    }
    EXPECT_EQ(inventory->newteddy->name(), "Teddy");
}

TEST_F(HouseItems, EveryLooseItemInTheHouseCanBeAimedAtAndTaken) {
    RunUntilUp();
    world.FindIncludingInactive("MorvaParent")->SetActive(false);
    GameObject* eye = pickup->SeeRay.get();
    ASSERT_NE(eye, nullptr);
    for (const AimRow* row : [] {
             std::vector<const AimRow*> rows;
             for (const AimRow& r : AimRowsInOrder())
                 if (r.item != Item::Count) rows.push_back(&r);
             return rows;
         }()) {
        SCOPED_TRACE(row->tag);
        auto loose = Tagged(row->tag);
        ASSERT_FALSE(loose.empty());
        // The one of the day's placement group when there is one; else switch its group or place on.
        GameObject* item = loose.front();
        for (GameObject* o : loose)
            if (o->activeInHierarchy()) {
                item = o;
                break;
            }
        for (GameObject* o = item; o; o = o->parent()) o->SetActive(true);
        // The playhouse key comes up in the well's bucket: the rope wound up as far as the crank takes it.
        if (std::string(row->tag) == "playhousekey") {
            GameObject* rope = world.FindPath("House/Backyard/well/rope");
            ASSERT_NE(rope, nullptr) << "the playhouse key lies in the well's bucket";
            rope->transform().SetPosition(rope->transform().position() + Vec3(0, 1.8f, 0));
        }
        // The ray looks straight down at it from 0.8 m above; into the wall safe it looks through the open door.
        const Vec3 at = item->transform().position();
        Vec3 from = at + Vec3(0, 0.8f, 0);
        Quat look = Quat::LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
        if (std::string(row->tag) == "weaponkey") {
            GameObject* door = world.FindPath("House/UpperFloor/Bedroom/WallSafe/SafeDoor");
            ASSERT_NE(door, nullptr) << "the weapon key lies in the wall safe";
            door->GetComponent<Collider>()->SetEnabled(false);
            from = at + Vec3(-0.8f, 0, 0);
            look = Quat::LookRotation(Vec3(1, 0, 0), Vec3(0, 1, 0));
        }
        eye->transform().SetPositionAndRotation(from, look);
        world.Step(0.02f);
        pickup->pickUp = true;
        eye->transform().SetPositionAndRotation(from, look);
        world.Step(0.02f);
        EXPECT_TRUE(inventory->Have(row->item)) << item->Path() << " was not taken";
        EXPECT_TRUE(inventory->Hand(row->item)->activeSelf());
    }
}

TEST_F(HouseItems, EachPlacementGroupHoldsEveryEscapeItem) {
    const std::set<std::string> escape = {"avbitare", "hammer", "exitkey", "hanglockkey", "dpadlockCode", "battery",
                                          "carkey"};
    const int sizes[] = {7, 5, 6, 7, 7};
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        std::set<std::string> found;
        for (int i = 0; i < sizes[g - 1]; ++i) {
            std::string name = "OP" + std::to_string(g) + (i == 0 ? "" : "_" + std::to_string(i + 1));
            GameObject* op = world.FindIncludingInactive(name);
            ASSERT_NE(op, nullptr) << name;
            EXPECT_FALSE(op->activeSelf());
            for (GameObject* item : op->children()) found.insert(item->tag());
        }
        for (const std::string& tag : escape) EXPECT_TRUE(found.count(tag)) << tag;
    }
}

TEST_F(HouseItems, TheFirstMorningsPlayTakesTwoItemsAndTheCaptureDropsTheHeldOne) {
    InputScript script;
    ASSERT_EQ(LoadInputScript(MORVA_TEST_DATA_DIR "/fixtures/play/take_two_items.txt", script), "");
    world.GetModule<Input>().Play(std::move(script));
    RunUntil(23.5);
    EXPECT_TRUE(inventory->havepepperspray);
    EXPECT_TRUE(Active("pepperspray"));
    EXPECT_TRUE(Active("sprayButton"));
    RunUntil(25);
    EXPECT_FALSE(inventory->havepepperspray);
    EXPECT_TRUE(inventory->havevas);
    EXPECT_TRUE(Active("vas"));
    EXPECT_FALSE(Active("pepperspray"));
    EXPECT_FALSE(Active("sprayButton"));
    // The spray fell from the drop point in front of the player.
    GameObject* spray = world.Find("PepperSpray(Clone)");
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->tag(), "pepperspray");
    const Vec3 drop = world.FindIncludingInactive("dropPoint")->transform().position();
    const Vec3 s = spray->transform().position();
    EXPECT_LT(Distance(Vec3(s.x, 0, s.z), Vec3(drop.x, 0, drop.z)), 0.5f);
    EXPECT_LT(s.y, drop.y);

    // Caught: the vase lies where the capture happened.
    const Vec3 caughtAt = world.FindIncludingInactive("dropPoint")->transform().position();
    player->GetComponent<playerCaught>()->morvaTakePlayer = true;
    world.Step(0.02f);
    EXPECT_FALSE(inventory->havevas);
    EXPECT_FALSE(Active("vas"));
    GameObject* vase = world.Find("Vase(Clone)");
    ASSERT_NE(vase, nullptr);
    EXPECT_LT(Distance(vase->transform().position(), caughtAt), 0.05f);
}

TEST_F(HouseItems, TheBreakingFloorDropsThePlayerAndTheLaidPlankCarriesThemAcross) {
    RunUntilUp();
    GameObject* hole = world.FindIncludingInactive("breakingFloor");
    ASSERT_NE(hole, nullptr);
    const Vec3 over = hole->transform().position() + Vec3(0, 1.45f, 0);

    // Onto the pieces: the floor breaks and the player falls into the cellar.
    Teleport(over);
    RunFor(2.0);
    EXPECT_TRUE(hole->GetComponentInChildren<placePlanka>(true)->holeOpen);
    EXPECT_EQ(world.FindIncludingInactive("triggerFallFloor"), nullptr);
    EXPECT_LT(player->transform().position().y, -1.0f) << "the player did not fall through";

    // Back up with the plank: the ghost shows, the plank is laid, and it holds.
    Teleport(over + Vec3(0, 0, -1.3f));
    inventory->haveplanka = true;
    inventory->planka->SetActive(true);
    RunFor(0.2);
    EXPECT_TRUE(Active("highlightPlanka"));
    EXPECT_TRUE(Active("placeObjectButton"));
    inventory->placePlankaHole();
    EXPECT_TRUE(Active("plankaHole"));
    EXPECT_FALSE(inventory->haveplanka);
    Teleport(over);
    RunFor(1.5);
    EXPECT_GT(player->transform().position().y, 1.0f) << "the plank did not carry the player";

    // Walked across from the kitchen side through the doorway into the living room.
    Teleport(hole->transform().position() + Vec3(-0.2f, 1.4f, 1.5f));
    player->transform().SetRotation(Quat::Euler({0, 180, 0}));
    InputScript walk;
    ASSERT_EQ(ParseInputScript("0 hold Vertical 1 for 0.8\n", "walk", walk), "");
    world.GetModule<Input>().Play(std::move(walk));
    RunFor(1.2);
    const Vec3 at = player->transform().position();
    EXPECT_LT(at.z, hole->transform().position().z - 1.5f) << "the player did not get across";
    EXPECT_GT(at.y, 1.0f);
}

}  // namespace
}  // namespace morva
