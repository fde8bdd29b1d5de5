// Taking, carrying and dropping: every catalogue item taken once, the one-item
// invariant over random takes and drops, swapping, the extra drop steps, the
// drop button with empty hands, the ray's reach, layer and tags, the hint and
// text timers, the weapon rows, and the plank over the breaking floor.
#include <random>

#include "engine/physics/rigidbody.h"
#include "engine/ui/controls.h"
#include "game/player/plank_bridge.h"
#include "player_items_fixture.h"

namespace morva {
namespace {

using testing::AllItemNames;
using testing::ItemRoom;
using testing::TakeRows;

// A Ref with nothing behind it counts as inactive, so the EXPECT_FALSE checks in these tests pass
// both for a hidden object and for an unset field. An EXPECT_TRUE needs an object that exists and
// is switched on.
bool IsActive(const Ref<GameObject>& o) { return o.get() && o->activeSelf(); }

// The point is looked up anew on each call and its result is used without a null check, so the
// name has to exist in the loaded room.
Vec3 DropPointAt(World& world, const char* name) { return world.FindIncludingInactive(name)->transform().position(); }

// The rows are walked without emptying the hands in between, so from the second row on every take
// is also a swap. That lets one loop check the new item's flag, model and sound as well as the old
// item's copy on the floor.
TEST_F(ItemRoom, EveryCatalogueItemIsTakenWithItsFlagHandSoundAndExtraSteps) {
    auto* enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
    auto* car = world.Find("GameController")->GetComponent<checkTheCar>();
    auto* spray = world.FindIncludingInactive("sprayButton")->GetComponent<sprayPepper>();
    // Item::Count stands for empty hands. The first row therefore skips the check for a dropped
    // copy, and each later row looks for the item of the row before it.
    Item previous = Item::Count;
    for (const AimRow* row : TakeRows()) {
        SCOPED_TRACE(row->tag);
        const Item item = row->item;
        const size_t index = static_cast<size_t>(item);
        Place(row->tag);
        // This frame runs without a press, so the ray finds the item and the aim display can be
        // checked before anything is taken.
        world.Step(0.02f);
        // Aimed at: the button, the ring and the item's name show.
        EXPECT_TRUE(IsActive(pickup->pickUpButton));
        EXPECT_TRUE(IsActive(pickup->mittenRing));
        if (row->nameText) EXPECT_TRUE(IsActive(pickup->*row->nameText));
        // The count is read before the press and compared with plays + 1 after it, so sounds
        // played by earlier rows do not disturb the check.
        const int plays = Plays(testing::SoundName(row->sound));

        pickup->pickUp = true;
        world.Step(0.02f);
        EXPECT_FALSE(pickup->pickUp);
        EXPECT_TRUE(inventory->Have(item));
        EXPECT_EQ(FlagsSet(), 1);
        // All hand models are compared, not just the new one. A model left showing from the
        // previous item fails here even when the new item's own model is right.
        for (int i = 0; i < kItemCount; ++i)
            EXPECT_EQ(IsActive(inventory->Hand(static_cast<Item>(i))), i == static_cast<int>(index))
                << AllItemNames()[i].hand;
        // The search also covers inactive objects, so a null result means the world copy is gone
        // and not merely hidden.
        EXPECT_EQ(world.FindIncludingInactive(std::string("W_") + row->tag), nullptr) << "the world copy stays";
        if (row->nameText) EXPECT_FALSE(IsActive(pickup->*row->nameText));
        EXPECT_FALSE(IsActive(pickup->mittenRing));
        EXPECT_TRUE(IsActive(pickup->dropObjectButton));
        EXPECT_EQ(Plays(testing::SoundName(row->sound)), plays + 1);
        // The item held before lies at its drop point.
        if (previous != Item::Count) {
            // The copy is named after the hand model, not after the tag: the item tagged hammer is
            // dropped as T_hammare(Clone).
            const std::string clone = std::string("T_") + AllItemNames()[static_cast<size_t>(previous)].hand + "(Clone)";
            auto copies = Clones(clone);
            ASSERT_EQ(copies.size(), 1u) << clone;
            // The freeze trap has a drop point of its own; the other items share dropPoint.
            const char* point = previous == Item::freezeTrap ? "dropPointFreezeTrap" : "dropPoint";
            EXPECT_LT(Distance(copies[0]->transform().position(), DropPointAt(world, point)), 1e-3f);
        }
        // Taking tells the others; dropping takes it back.
        EXPECT_EQ(enemy->playerHaveTeddy, item == Item::teddy);
        // Comparing with == covers both directions: true in the car key's own row, and false again
        // in the next row, where the swap has dropped the key.
        EXPECT_EQ(car->playerHaveCarKey, item == Item::carKey);
        EXPECT_EQ(IsActive(inventory->sprayButton), item == Item::pepperspray);
        EXPECT_EQ(IsActive(inventory->useRemoteButton), item == Item::remote);
        if (item == Item::pepperspray) {
            EXPECT_FALSE(spray->sprayTime);
            EXPECT_FALSE(world.FindIncludingInactive("sprayParticle")->activeSelf());
        }
        if (item == Item::melon) {
            EXPECT_TRUE(pickup->haveSeenMelonText);
            EXPECT_TRUE(IsActive(pickup->somethingInsideMelonText));
        }
        previous = item;
    }
    // The melon's hint comes the first time only.
    inventory->NoText();
    // NoText has just cleared the texts and haveSeenMelonText is already true from the first take,
    // so the hint could be visible below only if this second take had shown it again.
    Take("melon");
    EXPECT_TRUE(inventory->havemelon);
    EXPECT_FALSE(IsActive(pickup->somethingInsideMelonText));
}

// Takes and drops are mixed at random and the same three rules are checked after each step: at
// most one flag, a hand model for exactly the items whose flag is set, and a drop button that
// shows only while something is held.
TEST_F(ItemRoom, RandomTakesAndDropsKeepAtMostOneFlagWithItsHandModel) {
    // The fixed seed gives the same sequence on every run, so the step number in a failure message
    // leads back to the same state.
    std::mt19937 rng(20261225);
    const auto rows = TakeRows();
    Button* drop = world.FindIncludingInactive("dropObjectButton")->GetComponent<Button>();
    for (int step = 0; step < 160; ++step) {
        // About one step in three clicks the drop button, whether or not something is held. The
        // other steps take a random row, which may be the item already in hand.
        if (rng() % 3 == 0) {
            drop->Click();
            world.Step(0.02f);
        } else {
            Take(rows[rng() % rows.size()]->tag);
        }
        // ASSERT ends the test at the first broken step, because the steps after it would only
        // build on the broken state.
        ASSERT_LE(FlagsSet(), 1) << "step " << step;
        for (int i = 0; i < kItemCount; ++i) {
            const Item item = static_cast<Item>(i);
            ASSERT_EQ(IsActive(inventory->Hand(item)), inventory->Have(item)) << AllItemNames()[i].hand << " step " << step;
        }
        EXPECT_EQ(IsActive(inventory->dropObjectButton), FlagsSet() == 1) << "step " << step;
    }
}

TEST_F(ItemRoom, ASwapLeavesTheFirstItemAtTheDropPointTaggedAndTakeable) {
    Take("hammer");
    Take("screwdriver");
    EXPECT_FALSE(inventory->haveHammare);
    EXPECT_TRUE(inventory->havescrewdriver);
    EXPECT_FALSE(IsActive(inventory->hammare));
    EXPECT_TRUE(IsActive(inventory->screwdriver));
    // The swap leaves a clone named after the hand model but tagged hammer. The second half of the
    // test depends on that tag, since the clone must be recognised as a hammer when it is aimed
    // at.
    auto hammers = Clones("T_hammare(Clone)");
    ASSERT_EQ(hammers.size(), 1u);
    EXPECT_TRUE(hammers[0]->CompareTag("hammer"));
    EXPECT_LT(Distance(hammers[0]->transform().position(), DropPointAt(world, "dropPoint")), 1e-3f);

    // Back in front of the ray, the dropped hammer is taken like the first one.
    hammers[0]->transform().SetPosition({0, 2.2f, 2});
    // One frame shows the hammer's name, and the press comes after it, the same order as for an
    // item that was never dropped.
    world.Step(0.02f);
    EXPECT_TRUE(IsActive(pickup->hammerText));
    pickup->pickUp = true;
    world.Step(0.02f);
    EXPECT_TRUE(inventory->haveHammare);
    EXPECT_FALSE(inventory->havescrewdriver);
    // The two items have changed places: the hammer's copy went when it was taken, and the
    // screwdriver now has the one copy on the floor.
    EXPECT_TRUE(Clones("T_hammare(Clone)").empty());
    EXPECT_EQ(Clones("T_screwdriver(Clone)").size(), 1u);
}

// The items are put in hand by setting flags and models directly, and CheckInventory is called
// without the button. What is checked is therefore the drop itself, apart from the ray and the
// take.
TEST_F(ItemRoom, EachItemsExtraDropStepsRunWhenItIsDropped) {
    // loadedDart is the state before the drop, while clone, point and dartDropped are what is
    // expected after it.
    struct Case {
        const char* name;
        Item item;
        bool loadedDart;
        const char* clone;
        const char* point;
        bool dartDropped;
    };
    // The first two cases differ only in the dart. A loaded crossbow leaves a T_Dart(Clone) as
    // well as its own copy, an empty one leaves just itself.
    const Case cases[] = {
        {"loaded crossbow", Item::armborst, true, "T_armborst(Clone)", "dropPoint", true},
        {"empty crossbow", Item::armborst, false, "T_armborst(Clone)", "dropPoint", false},
        {"freeze trap", Item::freezeTrap, false, "T_freezeTrap(Clone)", "dropPointFreezeTrap", false},
        {"plank", Item::planka, false, "T_planka(Clone)", "dropPoint", false},
        {"shotgun", Item::oldShotgun, false, "T_oldShotgun(Clone)", "dropPoint", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from earlier cases are cleared first. The crossbow is dropped in two cases, so
        // the second would otherwise find two copies where one is expected, and the first case's
        // dart would still be counted.
        for (auto* o : Clones(c.clone)) world.Destroy(o);
        for (auto* o : Clones("T_Dart(Clone)")) world.Destroy(o);
        world.Step(0.02f);
        // Have gives access to the flag itself, so assigning to its result puts the item in the
        // inventory. The hand model has to be switched on separately.
        inventory->Have(c.item) = true;
        inventory->Hand(c.item)->SetActive(true);
        // Both dart flags are set together, since a loaded crossbow has both; the checks below
        // expect the drop to clear both.
        inventory->haveArrow = inventory->armborstArrowOK = c.loadedDart;
        inventory->placeObject = true;
        // All five are shown in every case, also those that do not belong to the item. The later
        // checks for hidden buttons then cannot pass merely because a button was never on.
        for (auto* shown : {&inventory->arrowButton, &inventory->shootArrowRay, &inventory->placeObjectButton,
                            &inventory->shootButton, &inventory->shootRay})
            (*shown)->SetActive(true);

        inventory->CheckInventory();
        world.Step(0.02f);
        EXPECT_FALSE(inventory->Have(c.item));
        EXPECT_FALSE(IsActive(inventory->Hand(c.item)));
        auto copies = Clones(c.clone);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_LT(Distance(copies[0]->transform().position(), DropPointAt(world, c.point)), 1e-3f);
        // The comparison also runs for the items without a dart, where a stray T_Dart(Clone) would
        // show up as 1 instead of 0.
        EXPECT_EQ(Clones("T_Dart(Clone)").size(), c.dartDropped ? 1u : 0u);
        if (c.item == Item::armborst) {
            EXPECT_FALSE(IsActive(inventory->arrowButton));
            EXPECT_FALSE(IsActive(inventory->shootArrowRay));
            EXPECT_FALSE(inventory->haveArrow);
            EXPECT_FALSE(inventory->armborstArrowOK);
        }
        if (c.item == Item::planka) {
            EXPECT_FALSE(inventory->placeObject);
            EXPECT_FALSE(IsActive(inventory->placeObjectButton));
        }
        if (c.item == Item::oldShotgun) {
            EXPECT_FALSE(IsActive(inventory->shootButton));
            EXPECT_FALSE(IsActive(inventory->shootRay));
        }
    }
}

// The buttons outlive the scripts that answer them. A click after that must neither drop the
// hammer nor leave a press waiting.
TEST_F(ItemRoom, TheItemButtonsIgnoreClicksOnceTheirScriptsAreGone) {
    Take("hammer");
    ASSERT_EQ(FlagsSet(), 1);
    GameObject* drop = world.FindIncludingInactive("dropObjectButton");
    GameObject* take = world.FindIncludingInactive("pickUpButton");
    world.Destroy(drop->GetComponent<dropObjects>());
    world.Destroy(take->GetComponent<SeeObjects>());
    // This frame lets the destroyed scripts go before the clicks. The Button components stay on
    // their objects and can still be clicked.
    world.Step(0.02f);

    drop->GetComponent<Button>()->Click();
    take->GetComponent<Button>()->Click();
    EXPECT_EQ(FlagsSet(), 1);  // the hammer is still in hand
    EXPECT_FALSE(pickup->pickUp);
}

TEST_F(ItemRoom, TheDropButtonWithEmptyHandsHidesTheAimAndRestartsTheTextTimer) {
    Place("hammer");
    world.Step(0.02f);
    pickup->ShowHint(pickup->NeedhammerText);
    pickup->textTimerOnOff = false;  // only the drop's timer hides it here
    // The timer starts from an old value on purpose. If the drop did not reset it, the three
    // seconds would be up after another 0.5 s, long before the 2.96 s checked below.
    inventory->textTimer = 2.5f;
    ASSERT_TRUE(IsActive(pickup->pickUpButton));
    ASSERT_TRUE(IsActive(pickup->hammerText));
    world.FindIncludingInactive("dropObjectButton")->SetActive(true);
    world.Step(0.02f);
    // The value is set again after the frame, so the click meets 2.5 whatever that frame did to
    // the timer.
    inventory->textTimer = 2.5f;

    world.FindIncludingInactive("dropObjectButton")->GetComponent<Button>()->Click();
    // No frame runs between the click and these checks, so the click handler itself has to hide
    // the aim and reset the timer to exactly 0.
    EXPECT_FALSE(IsActive(pickup->pickUpButton));
    EXPECT_FALSE(IsActive(pickup->mittenRing));
    EXPECT_FALSE(IsActive(pickup->hammerText));
    EXPECT_TRUE(inventory->textTimerOnOff);
    EXPECT_EQ(inventory->textTimer, 0);
    EXPECT_EQ(FlagsSet(), 0);

    // With the hammer out of the ray's way, nothing is aimed at during the wait that follows.
    world.FindIncludingInactive("W_hammer")->SetActive(false);
    EXPECT_FALSE(IsActive(pickup->dropObjectButton));
    // 148 frames of 0.02 s make 2.96 s and four more make 3.04 s, so the limit of three seconds is
    // caught with two frames to spare on either side.
    for (int i = 0; i < 148; ++i) world.Step(0.02f);  // 2.96 s
    EXPECT_TRUE(IsActive(pickup->NeedhammerText));
    for (int i = 0; i < 4; ++i) world.Step(0.02f);  // 3.04 s
    EXPECT_FALSE(IsActive(pickup->NeedhammerText));
    EXPECT_FALSE(inventory->textTimerOnOff);
}

TEST_F(ItemRoom, EveryDropRestartsTheTextTimerFromZero) {
    Take("hammer");
    for (int i = 0; i < 100; ++i) world.Step(0.02f);  // 2 s into the take's timer
    // If the drop let the take's timer run on from 2 s, the hint shown below would go after about
    // one more second. It has to survive 2.96 s, which is possible only when counting starts again
    // from zero.
    inventory->CheckInventory();
    EXPECT_EQ(inventory->textTimer, 0);
    pickup->ShowHint(pickup->NeedhammerText);
    // The hint's own timer would hide it after two seconds. With that one off, the inventory's
    // timer is the one being measured.
    pickup->textTimerOnOff = false;
    for (int i = 0; i < 148; ++i) world.Step(0.02f);
    EXPECT_TRUE(IsActive(pickup->NeedhammerText));
}

// Adds two boxes, both switched off until a test needs one. They are 0.1 m thick and stand at z =
// 1, between the player and things placed at z = 2; one has no tag and the other is tagged golv.
class ItemRoomWithBlocker : public ItemRoom {
protected:
    void SetUp() override {
        LoadRoom(R"({"name": "Blocker", "active": false, "position": [0, 2.2, 1],
                     "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
                    {"name": "GolvBox", "tag": "golv", "active": false, "position": [0, 2.2, 1],
                     "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},)");
    }
};

// One hammer serves all the cases. Each case first sees it at 2 m and then moves it, changes its
// layer or puts a box in front, so a hidden name means that it was taken away and not that it
// never came.
TEST_F(ItemRoomWithBlocker, TheRayReachesFiveMetresSkipsLayerEightAndStopsAtUntaggedThings) {
    struct Case {
        const char* name;
        float distance;
        int layer;
        const char* blocker;
        bool shown;
    };
    const Case cases[] = {
        {"at 4.9 m", 4.9f, 0, nullptr, true},
        {"at 5.1 m", 5.1f, 0, nullptr, false},
        {"on layer 8", 3.0f, 8, nullptr, false},
        {"on layer 2", 3.0f, 2, nullptr, true},
        {"behind an untagged wall", 3.0f, 0, "Blocker", false},
        {"behind a floor", 3.0f, 0, "GolvBox", false},
    };
    GameObject* hammer = Place("hammer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seen first from close by, so leaving shows that the name goes too.
        hammer->SetLayer(0);
        hammer->transform().SetPosition({0, 2.2f, 2});
        world.Step(0.02f);
        ASSERT_TRUE(IsActive(pickup->hammerText));
        // The 0.15 m is half the item's depth. In the 4.9 m case its centre lies at 5.05 m and it
        // still counts as reachable, so the reach is measured to the surface that the ray hits.
        hammer->transform().SetPosition({0, 2.2f, c.distance + 0.15f});  // its near face at `distance`
        hammer->SetLayer(c.layer);
        if (c.blocker) world.FindIncludingInactive(c.blocker)->SetActive(true);
        world.Step(0.02f);
        EXPECT_EQ(IsActive(pickup->pickUpButton), c.shown);
        EXPECT_EQ(IsActive(pickup->hammerText), c.shown);
        // The box has to go before the next case, whose first look at the hammer from 2 m would
        // otherwise be blocked at 1 m.
        if (c.blocker) world.FindIncludingInactive(c.blocker)->SetActive(false);
    }
}

// The drop is stopped by a wall on the way to the drop point, and a second drop must come to rest
// in the same place although the first item already lies there.
TEST_F(ItemRoomWithBlocker, AnItemDroppedAtAWallStaysOnThePlayersSide) {
    // A wall between the player and the drop point (3 m to the side).
    GameObject* wall = world.FindIncludingInactive("Blocker");
    wall->transform().SetPosition({1.5f, 2.2f, 0});
    // Turned by 90 degrees, the thin side of the box lies along x, so the wall fills x = 1.45 to
    // 1.55. That is where the limit of 1.45 below comes from.
    wall->transform().SetRotation(Quat::Euler({0, 90, 0}));
    wall->SetActive(true);
    Take("hammer");
    Take("screwdriver");
    auto hammers = Clones("T_hammare(Clone)");
    ASSERT_EQ(hammers.size(), 1u);
    const Vec3 p = hammers[0]->transform().position();
    EXPECT_LT(p.x, 1.45f) << "dropped into the wall or beyond it";
    // The lower limit shows that the item was carried most of the way to the wall and not simply
    // left at the player's position.
    EXPECT_GT(p.x, 1.0f);
    EXPECT_GT(p.y, 1.4f);  // on the way from the player's middle to the drop point
    EXPECT_LT(p.y, 2.2f);
    // The next drop is not held back by the hammer lying there.
    Take("battery");
    auto drivers = Clones("T_screwdriver(Clone)");
    ASSERT_EQ(drivers.size(), 1u);
    // If the hammer had stopped the screwdriver, the screwdriver would lie nearer to the player.
    // Both are stopped by the wall alone, so their x values agree within 2 cm.
    EXPECT_NEAR(drivers[0]->transform().position().x, p.x, 0.02f);
}

// pickUp is a waiting request, not an event of one frame: it stays true while the ray meets
// nothing it knows and is cleared by the take that uses it.
TEST_F(ItemRoomWithBlocker, APressOnNothingKnownWaitsAndActsOnTheNextKnownThing) {
    world.FindIncludingInactive("GolvBox")->SetActive(true);
    pickup->pickUp = true;
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_TRUE(pickup->pickUp);
    EXPECT_EQ(FlagsSet(), 0);
    world.FindIncludingInactive("GolvBox")->SetActive(false);
    Place("battery");
    // One frame is enough here, because the press is already waiting when the battery comes into
    // view.
    world.Step(0.02f);
    EXPECT_TRUE(inventory->havebattery);
    EXPECT_FALSE(pickup->pickUp);
}

TEST_F(ItemRoom, AHintGoesTwoSecondsAfterItShowsWhileStillAimedAt) {
    Place("arrow");
    world.Step(0.02f);
    pickup->pickUp = true;
    world.Step(0.02f);  // no crossbow: the hint, and the dart stays
    ASSERT_TRUE(IsActive(pickup->NeedCrossbowText));
    EXPECT_NE(world.FindIncludingInactive("W_arrow"), nullptr);
    // The hint appeared in the frame before. 98 frames more make 1.96 s and another four make 2.04
    // s, on either side of its two seconds.
    for (int i = 0; i < 98; ++i) world.Step(0.02f);  // 1.96 s
    EXPECT_TRUE(IsActive(pickup->NeedCrossbowText));
    for (int i = 0; i < 4; ++i) world.Step(0.02f);  // 2.04 s
    EXPECT_FALSE(IsActive(pickup->NeedCrossbowText));
    EXPECT_TRUE(IsActive(pickup->TranquilizerDartText));  // still aimed at
    EXPECT_TRUE(IsActive(pickup->pickUpButton));
}

TEST_F(ItemRoom, ASecondHintReplacesTheFirst) {
    pickup->ShowHint(pickup->NeedhammerText);
    pickup->ShowHint(pickup->NeedscrewdriverText);
    // No frame has run since the first hint, so it was hidden by the second ShowHint call and not
    // by a timer.
    EXPECT_FALSE(IsActive(pickup->NeedhammerText));
    EXPECT_TRUE(IsActive(pickup->NeedscrewdriverText));
}

// The dart is ammunition, not a carried item: it changes the state of the crossbow in hand and
// leaves the crossbow's flag set. With one dart loaded, another goes to the floor.
TEST_F(ItemRoom, TheCrossbowHoldsOneDartAndDropsTheOther) {
    Take("armborst");
    EXPECT_TRUE(IsActive(pickup->ArmborstOladdad));
    EXPECT_FALSE(IsActive(pickup->Armborstladdad));
    EXPECT_FALSE(IsActive(pickup->arrowArmborst));
    EXPECT_EQ(Plays("Bow"), 1);

    Take("arrow");
    EXPECT_TRUE(inventory->haveArrow);
    EXPECT_TRUE(inventory->armborstArrowOK);
    EXPECT_TRUE(inventory->havearmborst);  // a dart does not drop the crossbow
    EXPECT_EQ(world.FindIncludingInactive("W_arrow"), nullptr);
    for (auto* shown : {&pickup->arrowButton, &pickup->shootArrowRay, &pickup->arrowArmborst, &pickup->Armborstladdad})
        EXPECT_TRUE(IsActive(*shown));
    // The crossbow has two models, and loading swaps them: ArmborstOladdad shows while it is
    // empty, Armborstladdad once a dart is in.
    EXPECT_FALSE(IsActive(pickup->ArmborstOladdad));
    EXPECT_EQ(Plays("CbLoad"), 1);
    EXPECT_TRUE(Clones("T_Dart(Clone)").empty());

    // A second dart: the crossbow keeps one, the other lies at the drop point.
    Ref<GameObject> second(world.Instantiate(*world.FindTemplate("T_Dart"), {0, 2.2f, 2}, Quat::Identity()));
    world.Step(0.02f);
    pickup->pickUp = true;
    world.Step(0.02f);
    // The dart that was picked up and the dart that is dropped have the same name. The first
    // counts as gone when its reference is empty, when it is marked for destruction, or when the
    // name now finds another object.
    EXPECT_TRUE(!second || second->markedForDestroy() || world.Find("T_Dart(Clone)") != second.get());
    auto darts = Clones("T_Dart(Clone)");
    ASSERT_EQ(darts.size(), 1u);
    EXPECT_LT(Distance(darts[0]->transform().position(), DropPointAt(world, "dropPoint")), 1e-3f);
    // The count is still 1 from the first dart, so the second one made no loading sound.
    EXPECT_EQ(Plays("CbLoad"), 1);
    EXPECT_TRUE(inventory->armborstArrowOK);
}

// Whether the gun is loaded is kept in pickup, not in the dropped copy, so the shell survives a
// drop and a new take. The take's sound tells the two states apart: GunEmpty at first, GunLoaded
// at the end.
TEST_F(ItemRoom, TheShotgunKeepsItsShellWhenDroppedAndTakenAgain) {
    Take("ammo");  // no gun: the hint, the shell stays
    EXPECT_TRUE(IsActive(pickup->NeedShotgunText));
    EXPECT_FALSE(pickup->oldShotgunLoaded);
    ASSERT_NE(world.FindIncludingInactive("W_ammo"), nullptr);
    // The shell was refused and still exists, so it is switched off to keep it from being aimed at
    // in place of the shotgun.
    world.FindIncludingInactive("W_ammo")->SetActive(false);

    Take("shotgun");
    EXPECT_EQ(Plays("GunEmpty"), 1);
    EXPECT_FALSE(IsActive(pickup->shootButton));
    Take("ammo");
    EXPECT_TRUE(pickup->oldShotgunLoaded);
    EXPECT_TRUE(inventory->haveoldShotgun);
    EXPECT_TRUE(IsActive(pickup->shootButton));
    EXPECT_TRUE(IsActive(pickup->ammo));
    EXPECT_EQ(Plays("GunLoad"), 1);
    EXPECT_EQ(world.FindIncludingInactive("W_ammo"), nullptr);

    // A shell while loaded stays where it lies.
    GameObject* shell = world.Instantiate(*world.FindTemplate("T_Dart"), {0, 2.2f, 2}, Quat::Identity());
    // The object is built from the dart's template and only its tag is changed. It is still
    // treated as a shell, since the tag decides what a thing is taken as.
    shell->SetTag("ammo");
    world.Step(0.02f);
    pickup->pickUp = true;
    world.Step(0.02f);
    EXPECT_TRUE(IsActive(pickup->ShotgunLoadedText));
    EXPECT_FALSE(shell->markedForDestroy());
    shell->SetActive(false);

    // Dropped and taken again: still loaded.
    inventory->CheckInventory();
    world.Step(0.02f);
    // The shoot button follows the gun in hand: it goes with the drop although oldShotgunLoaded
    // stays true, and comes back with the next take.
    EXPECT_FALSE(IsActive(pickup->shootButton));
    Clones("T_oldShotgun(Clone)")[0]->transform().SetPosition({0, 2.2f, 2});
    world.Step(0.02f);
    pickup->pickUp = true;
    world.Step(0.02f);
    EXPECT_TRUE(inventory->haveoldShotgun);
    EXPECT_TRUE(pickup->oldShotgunLoaded);
    EXPECT_TRUE(IsActive(pickup->shootButton));
    EXPECT_EQ(Plays("GunLoaded"), 1);
}

TEST_F(ItemRoom, BeingCaughtWhileAimingDoesNothing) {
    pickup->playerTaken = true;
    Place("hammer");
    pickup->pickUp = true;
    // A known item and a waiting press would be enough for a take in this one frame, as with the
    // battery above; playerTaken is what prevents it.
    world.Step(0.02f);
    EXPECT_FALSE(inventory->haveHammare);
    EXPECT_FALSE(IsActive(pickup->pickUpButton));
}

// ---------------------------------------------------------------- the plank bridge

class PlankBridge : public ItemRoom {
protected:
    // The hole lies at x = 10 and the breaking floor's trigger at x = 20, both away from the
    // player's place at x = 0. The four pieces are kinematic, so they hold until the trigger lets
    // them go. The plank volume reaches from x = 8.5 to 11.5 and from the floor to 2.6 m, so a
    // player at height 1.4 is inside it.
    void SetUp() override {
        LoadRoom(R"(
          {"name": "Hole", "position": [10, 0, 0], "children": [
            {"name": "bit1", "components": [{"type": "BoxCollider", "size": [0.5, 0.1, 0.5]},
                                             {"type": "Rigidbody", "isKinematic": true}], "position": [-0.3, -0.05, 0]},
            {"name": "bit2", "components": [{"type": "BoxCollider", "size": [0.5, 0.1, 0.5]},
                                             {"type": "Rigidbody", "isKinematic": true}], "position": [0.3, -0.05, 0]},
            {"name": "bit3", "components": [{"type": "BoxCollider", "size": [0.5, 0.1, 0.5]},
                                             {"type": "Rigidbody", "isKinematic": true}], "position": [-0.3, -0.05, 0.6]},
            {"name": "bit4", "components": [{"type": "BoxCollider", "size": [0.5, 0.1, 0.5]},
                                             {"type": "Rigidbody", "isKinematic": true}], "position": [0.3, -0.05, 0.6]},
            {"name": "placePlankTrigger", "position": [0, 1.3, 0], "components": [
              {"type": "BoxCollider", "isTrigger": true, "size": [3, 2.6, 3]},
              {"type": "placePlanka", "gameController": "GameController", "highlightPlanka": "Hole/highlightPlanka",
               "PlaceButton": "HUD/placeObjectButton", "text": "HUD/MaybeUsePlanksText"}]},
            {"name": "highlightPlanka", "active": false},
            {"name": "plankaHole", "active": false}]},
          {"name": "triggerFallFloor", "position": [20, 1.0, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
            {"type": "triggerFallFloor", "bit1": "Hole/bit1", "bit2": "Hole/bit2", "bit3": "Hole/bit3", "bit4": "Hole/bit4",
             "soundHolder": "Sounds", "placePlankTrigger": "Hole/placePlankTrigger"}]},)");
        // These inventory fields point to objects that exist in this room alone, so they are
        // connected here, after LoadRoom has made them.
        inventory->highlightedPlanka = world.FindIncludingInactive("highlightPlanka");
        inventory->highlightedPlankaTrigger = world.FindIncludingInactive("placePlankTrigger");
        inventory->plankaHole = world.FindIncludingInactive("plankaHole");
        hole = world.FindIncludingInactive("placePlankTrigger")->GetComponent<placePlanka>();
    }
    // The player is set down at the new place without crossing the space between, so going from x
    // = 0 to x = 20 does not touch the hole's volume. The three frames give the triggers time to
    // notice the leaving and the entering.
    void MoveTo(Vec3 p) {
        world.Find("Player")->transform().SetPosition(p);
        for (int i = 0; i < 3; ++i) world.Step(0.02f);
    }
    bool Ghost() { return Active("highlightPlanka"); }
    Rigidbody* Piece(const char* name) { return world.FindIncludingInactive(name)->GetComponent<Rigidbody>(); }
    // The button is found and clicked even while it is hidden, which lets the tests try to place
    // the plank at moments when the player could not press it.
    void ClickPlace() { world.FindIncludingInactive("placeObjectButton")->GetComponent<Button>()->Click(); }
    placePlanka* hole = nullptr;
};

TEST_F(PlankBridge, TheFloorBreaksOnceUnderThePlayer) {
    MoveTo({10, 1.4f, 0});  // at the hole before it opens: no hint
    EXPECT_FALSE(hole->holeOpen);
    EXPECT_FALSE(Active("MaybeUsePlanksText"));
    MoveTo({20, 1.4f, 0});
    // A piece that is no longer kinematic is moved by physics, so this is what makes the floor
    // fall.
    for (const char* piece : {"bit1", "bit2", "bit3", "bit4"}) EXPECT_FALSE(Piece(piece)->isKinematic) << piece;
    EXPECT_TRUE(hole->holeOpen);
    EXPECT_EQ(Plays("Fall"), 1);
    EXPECT_EQ(world.FindIncludingInactive("triggerFallFloor"), nullptr);
    // The player leaves and comes back to the same spot. With the trigger object destroyed, the
    // sound count has to stay at 1.
    MoveTo({0, 1.4f, 0});
    MoveTo({20, 1.4f, 0});
    EXPECT_EQ(Plays("Fall"), 1);
}

TEST_F(PlankBridge, TheHintToUseAPlankComesOncePerVolumeWhenALoosePlankLiesAbout) {
    // The hole is opened by hand, so this test does not depend on the floor breaking first.
    hole->holeOpen = true;
    MoveTo({10, 1.4f, 0});  // no loose plank anywhere: no hint
    EXPECT_FALSE(Active("MaybeUsePlanksText"));
    // The player has to leave before the plank is placed, so that the next move is a fresh entry
    // into the volume.
    MoveTo({0, 1.4f, 0});
    Place("plankawalk");
    MoveTo({10, 1.4f, 0});
    EXPECT_TRUE(Active("MaybeUsePlanksText"));
    EXPECT_TRUE(hole->startText);
    EXPECT_TRUE(inventory->textTimerOnOff);
    // The text is cleared by hand, so at the second visit it could be visible only if it were
    // shown again. The loose plank still lies there, which leaves startText as the difference.
    inventory->NoText();
    MoveTo({0, 1.4f, 0});
    MoveTo({10, 1.4f, 0});
    EXPECT_FALSE(Active("MaybeUsePlanksText"));
}

// Placing needs both the plank in hand and the player inside the volume. The test clicks with
// neither, with the plank alone, and then with both, and only the last click may lay it.
TEST_F(PlankBridge, TheGhostShowsOnlyWithThePlankAndPlacingLaysIt) {
    hole->holeOpen = true;
    // Without the plank: no ghost, and the place button does nothing.
    MoveTo({10, 1.4f, 0});
    EXPECT_FALSE(Ghost());
    EXPECT_FALSE(inventory->plankaHighlighted);
    ClickPlace();
    EXPECT_FALSE(Active("plankaHole"));
    MoveTo({0, 1.4f, 0});

    // With it: the ghost and the place button while inside, gone on leaving.
    Take("plankawalk");
    ASSERT_TRUE(inventory->haveplanka);
    MoveTo({10, 1.4f, 0});
    EXPECT_TRUE(Ghost());
    EXPECT_TRUE(inventory->plankaHighlighted);
    EXPECT_TRUE(Active("placeObjectButton"));
    MoveTo({0, 1.4f, 0});
    EXPECT_FALSE(Ghost());
    EXPECT_FALSE(inventory->plankaHighlighted);
    EXPECT_FALSE(Active("placeObjectButton"));
    // The plank is in hand but the player stands outside, so plankaHighlighted is false. The click
    // must neither lay the plank nor use it up.
    ClickPlace();
    EXPECT_FALSE(Active("plankaHole"));
    EXPECT_TRUE(inventory->haveplanka);

    // Placing consumes the plank and lays it across the hole.
    MoveTo({10, 1.4f, 0});
    ClickPlace();
    EXPECT_TRUE(Active("plankaHole"));
    EXPECT_FALSE(inventory->haveplanka);
    EXPECT_FALSE(IsActive(inventory->planka));
    EXPECT_FALSE(Ghost());
    // The volume is switched off with the placing, so the laid plank cannot bring the ghost or the
    // place button back.
    EXPECT_FALSE(Active("placePlankTrigger"));
    EXPECT_FALSE(Active("placeObjectButton"));
    EXPECT_FALSE(Active("dropObjectButton"));
    EXPECT_FALSE(inventory->plankaHighlighted);
    EXPECT_EQ(FlagsSet(), 0);
    // The frame comes before the count so that a copy dropped by mistake would have appeared by
    // then.
    world.Step(0.02f);
    EXPECT_TRUE(Clones("T_planka(Clone)").empty());  // consumed, not dropped
}

}  // namespace
}  // namespace morva
