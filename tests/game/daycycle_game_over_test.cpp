// The end of a game: the four game-over scenes and the Practice one in the
// house, their order from one lost game to the next, the way back to the menu,
// the escape ending in "EndScene", and the cradle that chooses its variant.
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/back_to_menu.h"
#include "game/daycycle/capture.h"
#include "game/daycycle/day_start.h"
#include "game/daycycle/endings.h"
#include "game/daycycle/game_over.h"
#include "game/enemy/morva_controller.h"
#include "game/frontend/ads_schedule.h"
#include "game/frontend/main_menu.h"
#include "game/weapons/traps.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Works on the real "Scene" instead of a small fixture, so the timings checked here depend on the
// values stored in that scene.
class GameOver : public testing::GameTest {
protected:
    GameOver() { ExpectTheHousesLaterObjects(); }
    // Loads the house afresh and can be called again for another game. The old dead pointer
    // belongs to the scene that was replaced, so it is looked up anew each time.
    void LoadHouse() {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        RunFor(0.1);
        dead = Obj("GameController")->GetComponent<playerDead>();
        ASSERT_NE(dead, nullptr);
    }
    // An advertising manager as the splash leaves one.
    void AddAdsManager() { world.CreateObject("AdsManager")->AddComponent<AdsManager>(); }
    // The morning after the last day: the wake-up hands over to a game over.
    void LoseTheGame() {
        // Setting the counter to 5 makes the next newDay the sixth. With no pieces in place that
        // is past the last day, and a single step is enough for the game over to start.
        auto* days = Obj("GameController")->GetComponent<startNewDay>();
        days->daysCounter = 5;
        days->StartRoutine(days->newDay());
        world.Step(0.02f);
    }

    playerDead* dead = nullptr;
};

// menuAt is the time at which the menu must load, and adLine is the log line written if an
// advertising manager is there.
struct SceneCase {
    const char* name;
    int scene;          // 1..4, or 0 for Practice
    double menuAt;      // seconds from the start of the game over
    const char* adLine;
};

// The test framework finds this overload by itself and prints the case by name in a failure
// message, not as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// The bool says whether an advertising manager exists, so every scene is played once with it and
// once without.
class GameOverScenes : public GameOver, public ::testing::WithParamInterface<std::tuple<SceneCase, bool>> {};

TEST_P(GameOverScenes, EndOnTheMenuInTheirTimeAndShowALoadedAd) {
    const auto& [c, withAds] = GetParam();
    LoadHouse();
    if (withAds) AddAdsManager();
    dead->Start();  // finds the manager, as when the game over starts with one
    // Starts after the set-up, so only lines from the game over itself are counted.
    LogCapture log;
    // The times in the table count from here, not from the start of the world, which has already
    // run while the house loaded.
    const double t0 = world.time();
    switch (c.scene) {
        case 1: dead->StartRoutine(dead->startEndScene()); break;
        case 2: dead->StartRoutine(dead->startEndScene2()); break;
        case 3: dead->StartRoutine(dead->startEndScene3()); break;
        // Scene 4 is started by a plain call, while the others are routines that have to be handed
        // to StartRoutine.
        case 4: dead->startEndScene4(); break;
        default: dead->StartRoutine(dead->gameOverNoMorva()); break;
    }
    if (c.scene == 1) {
        // The two checks close in on 15.2 seconds, the moment at which this object is switched on
        // in the basement scene.
        RunUntil(t0 + 15.15);
        EXPECT_FALSE(Active("morvaOverPlayer"));
        RunUntil(t0 + 15.25);
        EXPECT_TRUE(Active("morvaOverPlayer"));
    }
    // The menu has to load within 0.05 seconds of the stated time on either side. A changed wait
    // in a scene therefore needs its total in the table changed too.
    RunUntil(t0 + c.menuAt - 0.05);
    EXPECT_EQ(world.sceneName(), "Scene") << "the menu loaded early";
    // Scene 4 keeps its steps on its own object, the others on playerDead. Both branches are cast
    // to the common base, since the conditional needs one type.
    GameOverSteps* steps = c.scene == 4 ? static_cast<GameOverSteps*>(Obj("GameOverScene4")->GetComponent<GameOverScene4>())
                                        : static_cast<GameOverSteps*>(dead);
    // The title has to be checked before the menu loads, as the scene that holds it is replaced
    // then.
    ASSERT_TRUE(steps->gameOverText);
    EXPECT_TRUE(steps->gameOverText->activeInHierarchy()) << "the title shows before the menu";
    RunUntil(t0 + c.menuAt + 0.05);
    EXPECT_EQ(world.sceneName(), "Menu");
    // The line must come exactly once with a manager and not at all without one, and the menu must
    // load at the same time in both cases.
    EXPECT_EQ(log.Count(c.adLine), withAds ? 1 : 0) << c.adLine;
}

INSTANTIATE_TEST_SUITE_P(
    EveryGameOver, GameOverScenes,
    ::testing::Combine(
        ::testing::Values(SceneCase{"basement", 1, 25.9, "interstitial in gameOver show EndScene"},
                          SceneCase{"guillotine", 2, 22.5, "interstitial in gameOver EndScene 2"},
                          SceneCase{"car", 3, 30.5, "interstitial in gameOver EndScene3"},
                          SceneCase{"bear_trap", 4, 35.2, "GameOver Scene4"},
                          SceneCase{"practice", 0, 7.0, "GameOverNoMorva"}),
        ::testing::Bool()),
    [](const auto& info) {
        // Names of generated tests may hold only letters, digits and underscores and must differ,
        // so the suffix sets the two runs of a scene apart, as in "car_with_ads" and "car_no_ads".
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_with_ads" : "_no_ads");
    });

// The house is loaded anew for each of the five games, so their order can come only from the
// stored settings. The fifth game returns to the scene of the first.
TEST_F(GameOver, LostGamesPlayTheScenesInTurnAndPracticeDoesNotAdvance) {
    const char* expected[] = {"startEndScene4", "startEndScene3", "startEndScene2", "startEndScene1", "startEndScene4"};
    for (int game = 0; game < 5; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        if (game == 2) {
            // A Practice loss in between changes nothing.
            SetSetting(keys::DiffData, static_cast<int>(Mode::Practice));
            // Two games have been lost by now, and the number stored by them must be the same
            // after the Practice loss.
            const int before = GetSetting(keys::DiffGOsceneData);
            LoadHouse();
            LogCapture log;
            LoseTheGame();
            EXPECT_EQ(log.Count("gameOverNoMorva"), 1);
            EXPECT_EQ(GetSetting(keys::DiffGOsceneData), before);
            // Without this the third ordinary game would also run in Practice and end in the wrong
            // scene.
            SetSetting(keys::DiffData, static_cast<int>(Mode::Normal));
        }
        LoadHouse();
        LogCapture log;
        LoseTheGame();
        EXPECT_EQ(log.Count(expected[game]), 1);
    }
}

TEST_F(GameOver, ALyingMorvaIsRemoved) {
    LoadHouse();
    // A bare object is enough, as the game over looks for the fallen body by its name.
    world.CreateObject("MorvaRagdoll(Clone)");
    dead->startEndScene4();
    world.Step(0.02f);
    EXPECT_EQ(world.Find("MorvaRagdoll(Clone)"), nullptr);
    EXPECT_TRUE(Active("GameOverScene4"));
}

TEST_F(GameOver, TheBasementShowsHerBlowAndTheSecondCamera) {
    LoadHouse();
    const double t0 = world.time();
    dead->StartRoutine(dead->startEndScene());
    // No step has run since the routine was started: it goes on at once up to its first wait, so
    // what it does before that can be checked straight away.
    EXPECT_TRUE(dead->endSceneRunning);
    EXPECT_TRUE(Active("cam1"));
    EXPECT_FALSE(Active("cellarDoor"));
    Image* hit = Obj("bloodScreenHit")->GetComponent<Image>();
    // By just under a second the overlay of the blow must be at full strength.
    RunUntil(t0 + 0.95);
    EXPECT_FLOAT_EQ(hit->color().a, 1.0f) << "her blow's overlay";
    // Before eight seconds have passed the view has changed from the first camera to the second
    // and the player's object is off.
    RunUntil(t0 + 7.95);
    EXPECT_FALSE(Active("cam1"));
    EXPECT_TRUE(Active("cam2"));
    EXPECT_FALSE(Obj("Player")->activeSelf());
}

TEST_F(GameOver, BackToTheMenuWhilePaused) {
    LoadHouse();
    world.SetTimeScale(0);
    Obj("GameController")->GetComponent<FetchAds>()->toMainMenu();
    // The time scale must return to 1, or the scene that follows would start with its clock
    // standing still.
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_TRUE(Obj("BlackScreen")->activeSelf());
    EXPECT_FALSE(Obj("optionMenu")->activeSelf());
    EXPECT_FALSE(Obj("MorvaParent")->activeSelf());
    EXPECT_EQ(world.sceneName(), "Scene") << "the load waits for the end of the frame";
    world.Step(0.02f);
    EXPECT_EQ(world.sceneName(), "Menu");
}

// Plays two whole games without touching the counter, so it also covers what one game leaves
// behind for the next: the stored scene order and a menu that can start the house again.
TEST_F(GameOver, AWholeLostGameReturnsToTheMenuAndASecondGameEndsToo) {
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        if (game == 1) {
            ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        } else {
            // From the menu: Play, then Start.
            Obj("PlayButton")->GetComponent<Button>()->Click();
            world.Step(0.02f);  // the Play panel comes alive
            Obj("StartButton")->GetComponent<Button>()->Click();
            world.Step(0.02f);
            ASSERT_EQ(world.sceneName(), "Scene");
        }
        // All these pointers belong to the scene just loaded, so they are fetched again for the
        // second game. Player is still inactive at this point, hence the lookup that includes
        // inactive objects.
        auto* days = Obj("GameController")->GetComponent<startNewDay>();
        GameObject* player = world.FindIncludingInactive("Player");
        auto* caught = player->GetComponent<playerCaught>();
        auto* enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        LogCapture log;
        // Each morning, once the player is up, Morva takes them.
        for (int day = 1; day <= 5; ++day) {
            SCOPED_TRACE("day " + std::to_string(day));
            // The enemy is enabled last in the wake-up, so waiting for both makes sure that the
            // morning is over before the player is taken. The limit of 60 seconds keeps a stuck
            // morning from hanging the test.
            StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 60);
            ASSERT_TRUE(player->activeInHierarchy()) << "the player never got up";
            // Sets the flag directly, so the catch does not depend on her finding and reaching the
            // player.
            caught->morvaTakePlayer = true;
            // The catch ends the day, which shows as a changed counter. After the fifth day it
            // becomes 6, and the game over follows.
            StepUntil([&] { return days->daysCounter != day; }, 20);
            ASSERT_EQ(days->daysCounter, day + 1);
        }
        // The first game starts from an empty store and gets scene 4. The second gets scene 3, so
        // the order has survived the trip through the menu.
        EXPECT_EQ(log.Count(game == 1 ? "startEndScene4" : "startEndScene3"), 1);
        // Scene 4 needs 35.2 seconds and scene 3 needs 30.5, so 60 leaves room for either and
        // still ends the loop if the menu does not come.
        const double deadline = world.time() + 60;
        while (world.sceneName() == "Scene" && world.time() < deadline) world.Step(0.02f);
        ASSERT_EQ(world.sceneName(), "Menu");
        // Gives the menu a step to come alive before the second round clicks its Play button.
        world.Step(0.02f);
    }
}

// ------------------------------------------------------------ the escape ending

struct EndingCase {
    const char* name;
    // The mark left by the cradle: 1 chooses the variant with the teddy, while 0 and 2 both lead
    // to the one without it.
    int teddyInPlace;
    bool practice;
    // Seconds from loading the scene until the menu: 17 in the ordinary endings and 23 in
    // Practice.
    double menuAt;
    const char* shown;  // an object only that variant shows
    int teddyInPlaceAfter;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class EscapeEnding : public testing::GameTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EscapeEnding, PlaysItsVariantAndReturnsToTheMenu) {
    const EndingCase& c = GetParam();
    // Both settings are stored before the scene loads, because the variant is chosen from them
    // when it starts.
    SetSetting(keys::teddyInPlace, c.teddyInPlace);
    SetSetting(keys::DiffData, c.practice ? static_cast<int>(Mode::Practice) : 0);
    ASSERT_TRUE(world.LoadSceneNow("EndScene").ok) << world.lastLoadError();
    const double t0 = world.time();
    world.Step(0.02f);
    EXPECT_TRUE(Active(c.shown)) << c.shown;
    // Eleven seconds is late enough for the teddy variant to have cleared its mark, and still
    // ahead of the earliest menu at 17.
    RunUntil(t0 + 11);
    EXPECT_EQ(GetSetting(keys::teddyInPlace), c.teddyInPlaceAfter) << "only the teddy variant clears the cradle's mark";
    RunUntil(t0 + c.menuAt - 0.05);
    EXPECT_EQ(world.sceneName(), "EndScene");
    RunUntil(t0 + c.menuAt + 0.05);
    EXPECT_EQ(world.sceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Variants, EscapeEnding,
                         ::testing::Values(EndingCase{"left_behind", 2, false, 17, "theEndText1", 2},
                                           EndingCase{"left_behind_practice", 0, true, 23, "theEndText2", 0},
                                           EndingCase{"teddy", 1, false, 17, "teddy", 0},
                                           EndingCase{"teddy_practice", 1, true, 23, "MorvaGoneTeddy", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fog begins to close in seven seconds after the ending starts. The test measures its speed over
// one second and then makes sure that the distance stops at zero and does not go below it.
TEST_F(GameOver, TheEndingsFogClosesInAtNineUnitsASecondAndStopsAtZero) {
    SetSetting(keys::teddyInPlace, 0);
    ASSERT_TRUE(world.LoadSceneNow("EndScene").ok) << world.lastLoadError();
    const double t0 = world.time();
    auto* ending = world.Find("EndController")->GetComponent<startEndScene>();
    RunUntil(t0 + 7.01);
    EXPECT_TRUE(ending->fog);
    // The starting distance is read from the scene and not fixed here, so the checks that follow
    // hold for whatever value the scene sets.
    const float start = world.renderSettings().fogEnd;
    RunFor(1.0);
    EXPECT_NEAR(world.renderSettings().fogEnd, start - 9.0f, 0.2f);
    // Reaching zero takes start / 9 seconds: a distance of 45 would need 5, so the check would
    // come at 7 + 5 + 0.5 = 12.5.
    RunUntil(t0 + 7 + start / 9.0 + 0.5);
    EXPECT_EQ(world.renderSettings().fogEnd, 0.0f);
    EXPECT_FALSE(ending->fog);
    // Another second with the flag down must leave the distance exactly where it stopped.
    RunFor(1.0);
    EXPECT_EQ(world.renderSettings().fogEnd, 0.0f);
}

// ------------------------------------------------------------ the cradle and the figure

constexpr const char* kNursery = R"json({"objects": [
  {"name": "GameController", "components": [{"type": "startNewDay", "enabled": false}]},
  {"name": "MorvaStartPos", "position": [7, 0, 8]},
  {"name": "Morva", "position": [1, 0, 1], "components": [{"type": "EnemyAIMorva", "enabled": false}]},
  {"name": "veyla", "active": false},
  {"name": "Cradle", "components": [
    {"type": "BoxCollider", "size": [0.6, 0.4, 1.0], "isTrigger": true},
    {"type": "teddyInVagga", "veyla": "veyla", "gameController": "GameController", "morva": "Morva",
     "MorvaStartPos": "MorvaStartPos"}]},
  {"name": "Teddy(Clone)", "tag": "teddy", "position": [0, 3, 0], "components": [
    {"type": "BoxCollider", "size": [0.2, 0.3, 0.2]},
    {"type": "MeshRenderer", "mesh": "box", "size": [0.2, 0.3, 0.2]}]},
  {"name": "Figure", "components": [
    {"type": "veylaAppear", "fadeSpeed": 10, "veylaTexture": "Figure/Body", "particleSys": "Figure/Mist"}],
   "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "box",
                                                  "materials": [{"shader": "transparent", "color": [1, 1, 1, 0]}]}]},
                {"name": "Mist", "components": [{"type": "ParticleSystem"}]}]},
  {"name": "Leave", "components": [{"type": "BoxCollider", "isTrigger": true},
                                   {"type": "deactivateVeyla", "veyla": "Figure"}]},
  {"name": "Walker", "tag": "Player", "position": [50, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Box", "tag": "Untagged", "position": [-50, 0, 0], "components": [{"type": "BoxCollider"}]}
]})json";

class Cradle : public testing::GameTest {
protected:
    // Calls the trigger handler directly. The teddy hangs three units above the cradle, so the
    // trigger would not meet it by itself when the scene starts.
    void DropTeddy() {
        Obj("Cradle")->GetComponent<teddyInVagga>()->OnTriggerEnter(*Obj("Teddy(Clone)")->GetComponent<Collider>());
    }
    // Usable only while the teddy exists, as the object is removed once it has faded out.
    float TeddyAlpha() { return Obj("Teddy(Clone)")->GetComponent<MeshRenderer>()->material().color.a; }
};

TEST_F(Cradle, ALaidTeddySendsMorvaHomeAndFadesIntoTheFigure) {
    Load(kNursery);
    world.Step(0.02f);
    DropTeddy();
    // The tag is changed at once. The cradle takes only things tagged "teddy", so the same one is
    // not taken twice while it fades.
    EXPECT_EQ(Obj("Teddy(Clone)")->tag(), "Untagged");
    // She is moved from x = 1 to MorvaStartPos at x = 7.
    EXPECT_FLOAT_EQ(Obj("Morva")->transform().position().x, 7.0f);
    // This is the flag by which the next morning knows to leave the teddy where it lies.
    EXPECT_TRUE(Obj("GameController")->GetComponent<startNewDay>()->veylaAppeard);
    RunFor(1.0);
    // The teddy loses 0.3 of its alpha a second. From 1 it needs about 3.3 seconds to vanish, so
    // after 1 + 2.5 = 3.5 it is gone and the veyla object is on.
    EXPECT_NEAR(TeddyAlpha(), 0.7f, 0.02f);
    EXPECT_FALSE(Obj("veyla")->activeSelf());
    RunFor(2.5);
    EXPECT_EQ(world.Find("Teddy(Clone)"), nullptr);
    EXPECT_TRUE(Obj("veyla")->activeSelf());
    // The stored 1 is what later makes the escape ending choose its teddy variant.
    EXPECT_EQ(GetSetting(keys::teddyInPlace), 1);
}

TEST_F(Cradle, ADartHoldsMorvaWhereSheIsAndACatchPausesTheFade) {
    Load(kNursery);
    world.Step(0.02f);
    auto* enemy = Obj("Morva")->GetComponent<EnemyAIMorva>();
    enemy->hitByArrow = true;
    DropTeddy();
    // With hitByArrow set she keeps her place at x = 1, but the teddy is still accepted and fades
    // later in this test.
    EXPECT_FLOAT_EQ(Obj("Morva")->transform().position().x, 1.0f);
    enemy->playerGetCaught = true;
    RunFor(2.0);
    // Two seconds would have taken the alpha to 0.4, so a full 1 shows that the fade stood still
    // while she held the player.
    EXPECT_FLOAT_EQ(TeddyAlpha(), 1.0f);
    enemy->playerGetCaught = false;
    RunFor(1.0);
    EXPECT_LT(TeddyAlpha(), 1.0f);
}

TEST_F(Cradle, NothingHappensWhileThePlayerIsBeingCaughtOrForAnotherThing) {
    Load(kNursery);
    world.Step(0.02f);
    Obj("Morva")->GetComponent<EnemyAIMorva>()->playerGetCaught = true;
    DropTeddy();
    // The unchanged tag shows that the cradle refused the teddy, which can therefore still be laid
    // there later.
    EXPECT_EQ(Obj("Teddy(Clone)")->tag(), "teddy");
    // Cleared first, so that only the missing tag can be the reason why the box is refused.
    Obj("Morva")->GetComponent<EnemyAIMorva>()->playerGetCaught = false;
    Obj("Cradle")->GetComponent<teddyInVagga>()->OnTriggerEnter(*Obj("Box")->GetComponent<Collider>());
    EXPECT_FALSE(Obj("Cradle")->GetComponent<teddyInVagga>()->fadeDown);
}

TEST_F(Cradle, TheFigureFlickersAndIsGoneAfterTwentyOneSeconds) {
    Load(kNursery);
    auto* figure = Obj("Figure")->GetComponent<veylaAppear>();
    // The reference belongs to the figure's own renderer and dies with it, so it must not be read
    // after the figure is removed at 21 seconds.
    Material& body = Obj("Body")->GetComponent<MeshRenderer>()->material();
    RunUntil(5.0);
    // The alpha rises by 0.1 a second and turns round at 0.5: five seconds up give 0.5, and one
    // second down gives the 0.4 checked next.
    EXPECT_NEAR(body.color.a, 0.5f, 0.02f);  // 0.01 x 10 per second
    RunUntil(6.0);
    EXPECT_TRUE(figure->fadeUpDown);
    EXPECT_NEAR(body.color.a, 0.4f, 0.02f);
    RunUntil(20.95);
    EXPECT_NE(world.Find("Figure"), nullptr);
    RunUntil(21.05);
    EXPECT_EQ(world.Find("Figure"), nullptr);
}

TEST_F(Cradle, OnlyThePlayerHidesTheFigure) {
    Load(kNursery);
    world.Step(0.02f);
    auto* leave = Obj("Leave")->GetComponent<deactivateVeyla>();
    leave->OnTriggerEnter(*Obj("Box")->GetComponent<Collider>());
    // The step lets a wrongly started switch-off take effect before the figure is checked.
    world.Step(0.02f);
    EXPECT_TRUE(Obj("Figure")->activeSelf());
    leave->OnTriggerEnter(*Obj("Walker")->GetComponent<Collider>());
    world.Step(0.02f);
    EXPECT_FALSE(Obj("Figure")->activeSelf());
    // The trigger object removes itself once it has done its work, so it cannot fire a second
    // time.
    EXPECT_EQ(world.Find("Leave"), nullptr);
}

// ------------------------------------------------------------ blood overlays

TEST_F(Cradle, TheHitOverlayShowsAfterItsDelayHoldsThenFades) {
    // This test needs nothing from the nursery and loads a canvas with a hidden overlay of its
    // own.
    Load(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Hit", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 0]}]}]},
      {"name": "Blood", "components": [{"type": "playerInBeartrap", "bloodScreenHit": "Canvas/Hit",
                                        "bloodScreenHitTexture": "Canvas/Hit"}]}]})");
    auto* blood = Obj("Blood")->GetComponent<playerInBeartrap>();
    Image* hit = Obj("Hit")->GetComponent<Image>();
    blood->playerHit();
    // The overlay is set to full alpha at once, but its object stays inactive until the delay is
    // over, so nothing is visible yet.
    EXPECT_FLOAT_EQ(hit->color().a, 1.0f);
    // The pairs of checks mark the stages: the overlay appears at 0.8 seconds, holds for 3, and
    // begins to fade at 3.8.
    RunUntil(0.75);
    EXPECT_FALSE(Obj("Hit")->activeSelf());
    RunUntil(0.85);
    EXPECT_TRUE(Obj("Hit")->activeSelf());
    RunUntil(3.75);
    EXPECT_FALSE(blood->bloodHitON);
    RunUntil(3.85);
    // bloodHitON is set only during the fade, not while the overlay holds, and is cleared when the
    // overlay is switched off.
    EXPECT_TRUE(blood->bloodHitON);
    RunUntil(5.5);
    EXPECT_FALSE(blood->bloodHitON);
    EXPECT_FALSE(Obj("Hit")->activeSelf());
}

}  // namespace
}  // namespace morva
