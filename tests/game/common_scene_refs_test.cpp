// The warnings of the scene-reference helpers: a missing object is reported by
// the script, the field that names it and the object that carries the script,
// once, and an object without the wanted script is named too.
#include "engine/core/log.h"
#include "engine/ui/graphics.h"
#include "game/common/scene_refs.h"
#include "game/daycycle/back_to_menu.h"
#include "game/daycycle/game_over.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/noise.h"
#include "game_fixture.h"

namespace morva {
namespace {

class SceneRefs : public testing::GameTest {};

TEST_F(SceneRefs, AMissingObjectIsReportedOnceByScriptFieldAndCarrier) {
    // No field of the script is set, so optionMenu points at nothing. The helper gets the field
    // and the script but no name as text; the words "FetchAds.optionMenu" in the warning must be
    // worked out from those two.
    auto* fetch = world.CreateObject("GameController")->AddComponent<FetchAds>();
    LogCapture log;
    EXPECT_FALSE(SetActive(fetch->optionMenu, false, *fetch));
    // Asking for the opposite state adds no second line: the report is remembered for the missing
    // reference, not for the state asked for.
    EXPECT_FALSE(SetActive(fetch->optionMenu, true, *fetch));
    EXPECT_EQ(log.Count("FetchAds.optionMenu on \"GameController\": no object"), 1);
    // Count looks for one text; the total also rules out a warning worded differently.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SceneRefs, EachFieldOfTheSameScriptIsNamedForItself) {
    auto* first = world.CreateObject("GameController")->AddComponent<FetchAds>();
    auto* second = world.CreateObject("Menu")->AddComponent<FetchAds>();
    LogCapture log;
    // Two scripts of one type, each with another field unset: the memory of the first report must
    // not swallow the second, or a scene with several gaps would show just one of them.
    SetActive(first->blackScreen, true, *first);
    SetActive(second->morva, false, *second);
    EXPECT_EQ(log.Count("FetchAds.blackScreen on \"GameController\": no object"), 1);
    EXPECT_EQ(log.Count("FetchAds.morva on \"Menu\": no object"), 1);
}

TEST_F(SceneRefs, AnObjectWithoutTheScriptIsNamedWithTheScriptItLacks) {
    auto* fetch = world.CreateObject("GameController")->AddComponent<FetchAds>();
    // With the field set, the check for a missing object passes and the search for the script is
    // what fails, which gives the longer warning that names both objects.
    fetch->morva = world.CreateObject("Morva");
    LogCapture log;
    EXPECT_EQ(ComponentOf<EnemyAIMorva>(fetch->morva, *fetch), nullptr);
    EXPECT_EQ(log.Count("FetchAds.morva on \"GameController\": no EnemyAIMorva on \"Morva\""), 1);
}

TEST_F(SceneRefs, AFieldOfARegisteredBaseIsNamedToo) {
    auto* dead = world.CreateObject("GameController")->AddComponent<playerDead>();
    LogCapture log;
    // Present hands back a null pointer for an unset field, and the warning carries playerDead,
    // the type of the script passed in.
    EXPECT_EQ(Present(dead->gameOverTexture, *dead), nullptr);
    EXPECT_EQ(log.Count("playerDead.gameOverTexture on \"GameController\": no object"), 1);
}

TEST_F(SceneRefs, HerControllerIsFoundBelowTheNamedObjectAndEachMissIsNamed) {
    auto* fetch = world.CreateObject("GameController")->AddComponent<FetchAds>();
    LogCapture log;
    // One field goes through three states: unset, set to an object with no controller, then with a
    // controller on its child. The first two give different texts, so a report already made for
    // the field does not silence another kind of miss.
    EXPECT_EQ(MorvaController(fetch->morva, *fetch), nullptr);
    EXPECT_EQ(log.Count("FetchAds.morva on \"GameController\": no object"), 1);
    GameObject* parent = world.CreateObject("MorvaParent");
    fetch->morva = parent;
    EXPECT_EQ(MorvaController(fetch->morva, *fetch), nullptr);
    EXPECT_EQ(log.Count("FetchAds.morva on \"GameController\": no EnemyAIMorva on \"MorvaParent\" or below it"), 1);
    GameObject* body = world.CreateObject("Morva", parent);
    body->SetActive(false);  // found while she is switched off too
    auto* enemy = body->AddComponent<EnemyAIMorva>();
    EXPECT_EQ(MorvaController(fetch->morva, *fetch), enemy);
    // Still the two misses from before: the lookup that succeeds adds no line.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(SceneRefs, APresentObjectIsUsedWithoutAWarning) {
    auto* fetch = world.CreateObject("GameController")->AddComponent<FetchAds>();
    GameObject* panel = world.CreateObject("optionMenu");
    fetch->optionMenu = panel;
    LogCapture log;
    // The result tells whether the object was there, not whether it is now active: it is true even
    // though the panel was switched off.
    EXPECT_TRUE(SetActive(fetch->optionMenu, false, *fetch));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(log.lines().empty());
}

// The texts are made in kept storage: a long one followed by shorter ones
// leaves nothing of itself behind in them.
TEST_F(SceneRefs, WarningsOneAfterAnotherEachCarryOnlyTheirOwnText) {
    GameObject* house = world.CreateObject("House");
    GameObject* hall = world.CreateObject("LongHallwayOfTheGroundFloor", house);
    auto* deep = world.CreateObject("GameController", hall)->AddComponent<FetchAds>();
    auto* shallow = world.CreateObject("M")->AddComponent<FetchAds>();
    shallow->morva = world.CreateObject("Mo");
    deep->morva = world.CreateObject("MorvaWithALongName", hall);
    LogCapture log;
    // For both kinds of warning the long path comes first and the short one second; the other way
    // round, leftover characters would be overwritten and the test would prove nothing.
    SetActive(deep->blackScreen, true, *deep);
    SetActive(shallow->optionMenu, true, *shallow);
    ComponentOf<EnemyAIMorva>(deep->morva, *deep);
    ComponentOf<EnemyAIMorva>(shallow->morva, *shallow);
    const std::vector<std::string> expected = {
        "FetchAds.blackScreen on \"House/LongHallwayOfTheGroundFloor/GameController\": no object",
        "FetchAds.optionMenu on \"M\": no object",
        "FetchAds.morva on \"House/LongHallwayOfTheGroundFloor/GameController\": no EnemyAIMorva on "
        "\"House/LongHallwayOfTheGroundFloor/MorvaWithALongName\"",
        "FetchAds.morva on \"M\": no EnemyAIMorva on \"Mo\"",
    };
    // Stops the test on a wrong count, since the loop below indexes the log by the expected size.
    // Lines are compared whole, so a stray tail fails.
    ASSERT_EQ(log.lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.lines()[i].text, expected[i]);
}

}  // namespace
}  // namespace morva
