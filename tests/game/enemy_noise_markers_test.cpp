// The noise-marker protocol every noise source follows, her ear volumes, the
// falling noise makers and the short-lived objects that remove themselves.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/rigidbody.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/noise.h"
#include "game/enemy/noise_objects.h"
#include "game_fixture.h"

namespace morva {

// A noise source for the tests: `MakeNoise` follows the protocol from where it stands.
class TestNoise : public Behaviour {
public:
    // The marker template. The scene sets it for both sources, and one test clears it to reach the
    // case without a template.
    Ref<GameObject> spawnObject;
    // Matters when the sole marker left already carries the "Old" name: true asks for a fresh
    // marker after the clean-up, false for none.
    bool markWhenOnlyOld = true;
    bool removeOld = true;
    // Returns the new marker, or null when there is no template or when the rules ask for no
    // marker. A caller that keeps the result across frames should hold it in a Ref, because a
    // later noise can get it destroyed.
    GameObject* MakeNoise() {
        return PlaceNoiseMarker(*this, spawnObject, transform().position(), transform().rotation(),
                                {markWhenOnlyOld ? WhenOnlyOldMarker::MarkAgain : WhenOnlyOldMarker::MarkNone,
                                 removeOld});
    }
    // The strings are the keys that scene text uses. The scene below sets spawnObject alone, so
    // the two flags start at their defaults of true.
    static void Reflect(TypeBuilder<TestNoise>& t) {
        t.Field("spawnObject", &TestNoise::spawnObject)
            .Field("markWhenOnlyOld", &TestNoise::markWhenOnlyOld)
            .Field("removeOld", &TestNoise::removeOld);
    }
};
// Lets the scene name this class in a component's "type".
MORVA_REGISTER(TestNoise, Behaviour)

namespace {

// Her controller is disabled, so the tests can preset its alarm fields and see what a noise
// changes in them. The stair trigger spans x from -5 to -3 and y from 0 to 2, and the player
// starts outside it at x = -10. His height of 2.76 puts his centre at 1.38 when he stands on the
// floor. The bucket is inactive until its test needs it to fall.
const char* kNoiseScene = R"({
  "assets": {"sound": {"creak": {"synth": "creak", "seconds": 0.4}}},
  "objects": [
  {"name": "MorvaParent", "children": [{"name": "Morva", "components": [{"type": "EnemyAIMorva", "enabled": false}]}]},
  {"name": "Floor", "static": true, "tag": "golv", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "size": [30, 0.2, 30]}]},
  {"name": "Vase", "position": [1, 0, 2], "components": [{"type": "TestNoise", "spawnObject": "template:TempNavObjects"}]},
  {"name": "Plate", "position": [5, 0, -3], "components": [{"type": "TestNoise", "spawnObject": "template:TempNavObjects"}]},
  {"name": "Player", "tag": "Player", "position": [-10, 1.38, 0],
   "components": [{"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
  {"name": "Stairs", "position": [-4, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "AudioSource"},
    {"type": "MorvaHear", "Morva": "MorvaParent", "spawnObject": "template:TempNavObjects", "PlayerLjud": "creak"}]},
  {"name": "Bucket", "active": false, "position": [8, 3, 8], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.3]},
    {"type": "Rigidbody", "mass": 1},
    {"type": "noiceObjectFalls", "spawnObject": "template:TempNavObjects"}]}
  ],
  "templates": [{"name": "TempNavObjects", "tag": "noiseobject"}]})";

class NoiseMarkers : public testing::GameTest {
protected:
    // The step at the end gives the components a frame to start before a test makes its first
    // noise.
    void SetUp() override {
        Load(kNoiseScene);
        enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        vase = world.Find("Vase")->GetComponent<TestNoise>();
        plate = world.Find("Plate")->GetComponent<TestNoise>();
        world.Step(0.02f);
    }
    // The tag finds current and old markers alike, and the exact name comparison then tells them
    // apart: "TempNavObjects(Clone)" does not match the same name with "Old" at its end.
    std::vector<GameObject*> Named(const char* name) {
        std::vector<GameObject*> out;
        for (GameObject* o : world.FindAllWithTag("noiseobject"))
            if (o->name() == name) out.push_back(o);
        return out;
    }
    // The player is inactive while his position changes, so he comes back already standing at the
    // new place. The ear reacts once the world is stepped, which is left to the caller.
    void PlacePlayer(Vec3 at) {
        GameObject* p = world.Find("Player");
        p->SetActive(false);
        p->transform().SetPosition(at);
        p->SetActive(true);
    }
    // The count runs over the whole test, so a second expectation of 1 means that nothing more was
    // played since the first.
    int Creaks() { return world.GetModule<AudioSystem>().CountPlays("creak"); }
    EnemyAIMorva* enemy = nullptr;
    TestNoise* vase = nullptr;
    TestNoise* plate = nullptr;
};

// The base case, with no marker in the world beforehand. The exact clone name matters because
// later noises and the lookups in these tests go by it.
TEST_F(NoiseMarkers, AFirstNoiseLeavesOneTaggedMarkerWhereItWasMade) {
    GameObject* marker = vase->MakeNoise();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "TempNavObjects(Clone)");
    EXPECT_EQ(marker->tag(), "noiseobject");
    EXPECT_EQ(marker->transform().position(), Vec3(1, 0, 2));
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), marker);
}

// The rename happens inside the second call, before any frame passes, so there is one current
// marker at once even though two objects exist for a while.
TEST_F(NoiseMarkers, ANewNoiseRenamesTheCurrentMarkerAndTheOldOneGoesHalfASecondLater) {
    GameObject* first = vase->MakeNoise();
    world.Step(0.02f);
    GameObject* second = plate->MakeNoise();
    EXPECT_EQ(first->name(), "TempNavObjects(Clone)Old");
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), second);  // she runs to the newest
    EXPECT_EQ(second->transform().position(), Vec3(5, 0, -3));
    // A Ref turns false once its object is destroyed, whereas the raw pointer could no longer be
    // used after the wait.
    Ref<GameObject> old = first;
    // The two waits add up to 0.48 s and then 0.52 s, one on each side of the half-second limit.
    RunFor(0.48);
    EXPECT_TRUE(old) << "the old marker stays for 0.5 s";
    RunFor(0.04);
    EXPECT_FALSE(old);
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), second);
    EXPECT_EQ(Named("TempNavObjects(Clone)").size(), 1u);
}

TEST_F(NoiseMarkers, WithOnlyAnOldMarkerLeftTheSourceRemovesItAndMarksAgainOrNotAsItsRulesSay) {
    for (bool markAgain : {true, false}) {
        GameObject* current = vase->MakeNoise();
        // Renaming by hand gives a world with just an old marker, without a second noise whose
        // delayed removal would also be running.
        current->SetName("TempNavObjects(Clone)Old");
        Ref<GameObject> old = current;
        plate->markWhenOnlyOld = markAgain;
        GameObject* made = plate->MakeNoise();
        // A single frame is enough here: in this case the old marker goes at once, not after the
        // half-second wait.
        world.Step(0.02f);
        EXPECT_FALSE(old) << "markAgain " << markAgain;
        EXPECT_EQ(made != nullptr, markAgain);
        EXPECT_EQ(world.Find("TempNavObjects(Clone)") != nullptr, markAgain);
        // The second round has to begin without a marker, or the vase would rename this one and
        // the case under test would not arise.
        if (made) Destroy(made);
        world.Step(0.02f);
    }
}

// Both old markers carry the same name while their waits overlap, so the test checks that the
// first wait to end takes the older one and leaves the other.
TEST_F(NoiseMarkers, TwoNoisesInQuickSuccessionRemoveTheOlderMarkerByNameWhenTheWaitEnds) {
    GameObject* a = vase->MakeNoise();
    world.Step(0.02f);
    GameObject* b = plate->MakeNoise();   // a becomes old; removal due at +0.5 s
    RunFor(0.2);
    GameObject* c = vase->MakeNoise();    // b becomes old too; removal due at +0.5 s
    Ref<GameObject> ra = a, rb = b, rc = c;
    // Counted from the second noise, a is due at 0.5 s and b at 0.7 s. This wait ends at 0.52 s,
    // between the two, and the next at 0.72 s, after both.
    RunFor(0.32);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
    RunFor(0.2);
    EXPECT_FALSE(rb);
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), c);
}

TEST_F(NoiseMarkers, ASourceWithoutTheTemplateMakesNoMarkerAndOnlyWarns) {
    vase->spawnObject = nullptr;
    // The capture has to exist before the noise is made, or the warning would be missed.
    LogCapture log;
    EXPECT_EQ(vase->MakeNoise(), nullptr);
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), nullptr);
    EXPECT_TRUE(log.Contains("TestNoise.spawnObject on \"" + vase->gameObject().Path() + "\": no object"));
}

TEST_F(NoiseMarkers, ThePlayerOnACreakingStairRaisesHerAlarmLeavesAMarkerAndCreaks) {
    // The fields start at values the ear could change, so the checks show both sides: two flags
    // must drop to false, while resetSafeTimer and the 3 in timerSearch must stay.
    enemy->startTimerSearch = enemy->MorvaSearching = enemy->resetSafeTimer = true;
    enemy->timerSearch = 3;
    PlacePlayer({-4, 1.38f, 0});
    world.Step(0.02f);
    EXPECT_TRUE(enemy->morvaHearObject);
    EXPECT_FALSE(enemy->startTimerSearch);
    EXPECT_FALSE(enemy->MorvaSearching);
    // The ear leaves the other alarm fields alone.
    EXPECT_TRUE(enemy->resetSafeTimer);
    EXPECT_EQ(enemy->timerSearch, 3);
    GameObject* marker = world.Find("TempNavObjects(Clone)");
    ASSERT_NE(marker, nullptr);
    // This is the position of the stairs object; the player's centre is at y = 1.38, so the marker
    // clearly does not come from him.
    EXPECT_EQ(marker->transform().position(), Vec3(-4, 1, 0));
    EXPECT_EQ(Creaks(), 1);
}

// Runs the ear through two entries. The first finds a current marker, which it renames and keeps
// while adding its own; the second finds two old ones and takes away one.
TEST_F(NoiseMarkers, TheEarKeepsTheMarkerItRenamesAndWithOnlyAnOldOneLeftItClearsItSilently) {
    GameObject* first = vase->MakeNoise();
    Ref<GameObject> old = first;
    PlacePlayer({-4, 1.38f, 0});
    world.Step(0.02f);
    EXPECT_EQ(first->name(), "TempNavObjects(Clone)Old");
    RunFor(1.0);
    EXPECT_TRUE(old) << "the ear does not remove the old marker";
    EXPECT_EQ(Creaks(), 1);
    // Only old markers left: walking in again removes one, makes none and stays silent.
    world.Find("TempNavObjects(Clone)")->SetName("TempNavObjects(Clone)Old");
    // He has to leave the trigger and a frame has to pass, so that coming back counts as a new
    // entry.
    PlacePlayer({-10, 1.38f, 0});
    world.Step(0.02f);
    // Cleared so that the later check can be met by the second entry alone.
    enemy->morvaHearObject = false;
    PlacePlayer({-4, 1.38f, 0});
    // The first step lets the ear notice him, and the second gives the removal a frame before the
    // markers are counted.
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(enemy->morvaHearObject);
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), nullptr);
    EXPECT_EQ(Named("TempNavObjects(Clone)Old").size(), 1u);
    EXPECT_EQ(Creaks(), 1);
}

// The player stands on the same spot that sets off the alarm in the earlier test and differs in
// his tag alone, so the tag must be what the ear goes by.
TEST_F(NoiseMarkers, OnlyThePlayerSetsOffTheEar) {
    world.Find("Player")->SetTag("Untagged");
    PlacePlayer({-4, 1.38f, 0});
    RunFor(0.1);
    EXPECT_FALSE(enemy->morvaHearObject);
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), nullptr);
    EXPECT_EQ(Creaks(), 0);
}

TEST_F(NoiseMarkers, AFallingNoiseMakerCallsHerFromWhereItLandsStopsThereAndGoesFiveSecondsLater) {
    // Preset so that the outcome can be told from the ear's: a landing sets timerSearch to 0,
    // where the ear leaves it at 3, and both leave resetSafeTimer.
    enemy->resetSafeTimer = true;
    enemy->timerSearch = 3;
    GameObject* bucket = world.FindIncludingInactive("Bucket");
    Ref<GameObject> ref = bucket;
    bucket->SetActive(true);
    // The bucket's underside starts at 2.85 above the floor, which takes about 0.76 s to fall at a
    // gravity of 9.81. At 0.3 s it is still in the air, and at 1.0 s it has landed.
    RunFor(0.3);
    EXPECT_FALSE(enemy->morvaHearObject) << "still falling";
    RunFor(0.7);
    ASSERT_TRUE(enemy->morvaHearObject);
    EXPECT_EQ(enemy->timerSearch, 0);
    EXPECT_TRUE(enemy->resetSafeTimer) << "a falling noise maker leaves resetSafeTimer";
    GameObject* marker = world.Find("TempNavObjects(Clone)");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->transform().position().y, 0, 0.3);
    EXPECT_TRUE(bucket->GetComponent<Rigidbody>()->isKinematic);
    // Being kinematic, the body should no longer move under gravity, so its height after another
    // second is compared exactly.
    float restY = bucket->transform().position().y;
    RunFor(1.0);
    EXPECT_EQ(bucket->transform().position().y, restY);
    // This reaches 5.5 s after activation, and the bucket must still exist, which shows that the
    // five seconds do not count from activation. Landing at about 0.76 s puts the end near 5.76 s,
    // inside the next wait.
    RunFor(3.5);
    EXPECT_TRUE(ref);
    RunFor(1.0);
    EXPECT_FALSE(ref);
}

// The component is added from code and needs no scene wiring. The waits end at 4.9 s and 5.1 s, on
// either side of the limit, with room for the frame in which it starts.
TEST_F(NoiseMarkers, ATemporaryObjectRemovesItselfFiveSecondsAfterItStarts) {
    GameObject* temp = world.CreateObject("TempNav(Clone)");
    temp->AddComponent<destroyTempNav>();
    Ref<GameObject> ref = temp;
    RunFor(4.9);
    EXPECT_TRUE(ref);
    RunFor(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace morva
