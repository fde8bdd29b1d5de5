// The order and rules of the script callbacks.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/collider.h"

namespace morva {
namespace {

using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // The journal is one static list for the whole process, so lines left by an earlier test would
    // otherwise show up here.
    void SetUp() override { Journal().clear(); }
    // Hands over the journal and empties it, so each check sees only what happened since the last
    // call.
    Lines Take() {
        Lines out = Journal();
        Journal().clear();
        return out;
    }
    // On an active object AddComponent runs Awake and OnEnable before the label is set, and
    // Recorder then falls back to the object's name. On an inactive one those callbacks come later
    // and carry the label. Per-frame notes are off by default so that a test can compare whole
    // lists of life cycle events.
    Recorder* AddRecorder(GameObject* o, std::string label, bool updates = false) {
        auto* r = o->AddComponent<Recorder>();
        r->label = std::move(label);
        r->recordUpdates = updates;
        return r;
    }
    World world;
};

TEST_F(Lifecycle, AwakeAndOnEnableRunAtOnceAndStartWaitsForTheFirstStep) {
    GameObject* o = world.CreateObject("A");
    AddRecorder(o, "A", true);
    // Awake ran before the label was set, so it is filed under the object name.
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, SceneRunsEveryAwakeInFileOrderBeforeAnyStart) {
    SceneLoader loader(world);
    auto result = loader.LoadText(R"({"objects": [
        {"name": "First", "components": [{"type": "Recorder", "recordUpdates": false}]},
        {"name": "Second", "children": [{"name": "Child", "components": [{"type": "Recorder", "recordUpdates": false}]}],
         "components": [{"type": "Recorder", "recordUpdates": false}]}
    ]})", "fixture.json");
    ASSERT_TRUE(result.ok) << result.error;
    // Parents come before children even though Second writes its "children" key ahead of its
    // "components".
    EXPECT_EQ(Take(), (Lines{"First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable", "Child.Awake",
                             "Child.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"First.Start", "Second.Start", "Child.Start"}));
}

TEST_F(Lifecycle, ObjectInactiveAtLoadGetsNothingUntilActivated) {
    SceneLoader loader(world);
    ASSERT_TRUE(loader.LoadText(R"({"objects": [
        {"name": "Sleeper", "active": false, "components": [{"type": "Recorder", "recordUpdates": false}]}]})",
                                "fixture.json").ok);
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    GameObject* sleeper = world.FindIncludingInactive("Sleeper");
    ASSERT_NE(sleeper, nullptr);
    // Find passes over inactive objects, which is why the lookup above needs the other call.
    EXPECT_EQ(world.Find("Sleeper"), nullptr);
    sleeper->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Sleeper.Awake", "Sleeper.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"Sleeper.Start"}));
}

TEST_F(Lifecycle, DisabledScriptIsAwokenButNotEnabledOrStarted) {
    GameObject* o = world.CreateObject("O");
    // Switched off first, so that adding the script runs nothing and the label and enabled flag
    // are in place before Awake.
    o->SetActive(false);
    Recorder* r = AddRecorder(o, "R", true);
    r->SetEnabled(false);
    o->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"R.Awake"}));
    r->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentSilencesChildrenAndReactivationOnlyEnablesAgain) {
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", parent);
    AddRecorder(child, "C");
    world.Step(0.02f);
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag; only the state combined with its parent changes, so
    // reactivating the parent is enough to bring it back.
    EXPECT_TRUE(child->activeSelf());
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"C.OnDisable"}));
    parent->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"C.OnEnable"}));  // no second Awake or Start
}

TEST_F(Lifecycle, DestroyRunsOnDisableAndOnDestroyAtTheEndOfTheFrame) {
    GameObject* o = world.CreateObject("O");
    AddRecorder(o, "O");
    world.Step(0.02f);
    Take();
    world.Destroy(o);
    // Destroy only marks the object; the callbacks wait for the end of the next Step.
    EXPECT_TRUE(Take().empty());
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"O.OnDisable", "O.OnDestroy"}));
}

TEST_F(Lifecycle, ObjectMarkedForDestroyLivesOutItsFrame) {
    GameObject* o = world.CreateObject("O");
    AddRecorder(o, "O");
    Take();
    world.Destroy(o);
    EXPECT_TRUE(o->markedForDestroy());
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"O.Start", "O.OnDisable", "O.OnDestroy"}));
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, UpdateRunsAtTimeScaleZeroButFixedUpdateDoesNot) {
    GameObject* o = world.CreateObject("O");
    AddRecorder(o, "O", true);
    // Gets Start and the first fixed step out of the way, so the list below holds only frames at
    // time scale zero.
    world.Step(0.02f);
    Take();
    world.SetTimeScale(0);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"O.Update", "O.LateUpdate", "O.Update", "O.LateUpdate"}));
    EXPECT_FLOAT_EQ(world.deltaTime(), 0);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 0.02f);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAtTwentyMilliseconds) {
    GameObject* o = world.CreateObject("O");
    AddRecorder(o, "O", true);
    world.Step(0.02f);
    Take();
    struct Case {
        float dt;
        float scale;
        int fixedSteps;
    };
    // The cases run in order because unused time carries over. After the 0.02 step above, which
    // leaves nothing, 0.05 gives 2 steps and leaves 0.01; 0.01 more makes 0.02, so 1 step; the
    // next 0.01 gives none; 0.04 at scale 2 adds 0.08 to the 0.01 kept, so 4 steps; and one whole
    // second is held to 8 steps instead of 50.
    for (Case c : {Case{0.05f, 1, 2}, Case{0.01f, 1, 1}, Case{0.01f, 1, 0}, Case{0.04f, 2, 4}, Case{1.0f, 1, 8}}) {
        world.SetTimeScale(c.scale);
        world.Step(c.dt);
        Lines lines = Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "O.FixedUpdate"), c.fixedSteps)
            << "dt " << c.dt << " scale " << c.scale;
    }
}

// A script whose Update spawns and disables others, to check list changes mid-frame.
class Spawner : public Behaviour {
public:
    void Update() override {
        // Acts once; without this each frame would spawn another object.
        if (done) return;
        done = true;
        GameObject* o = world().CreateObject("Spawned");
        auto* r = o->AddComponent<Recorder>();
        r->label = "Spawned";
        if (victim) victim->SetEnabled(false);
    }
    Recorder* victim = nullptr;
    bool done = false;
};

TEST_F(Lifecycle, ScriptsAddedDuringUpdateStartNextFrameAndDisabledOnesStopAtOnce) {
    // Host is created before Other, so the spawner's Update comes first and can stop the victim's
    // Update in the same frame.
    GameObject* host = world.CreateObject("Host");
    auto* spawner = host->AddComponent<Spawner>();
    GameObject* other = world.CreateObject("Other");
    Recorder* victim = AddRecorder(other, "Victim", true);
    spawner->victim = victim;
    world.Step(0.02f);
    Lines first = Take();
    // The victim ran its fixed step before the spawner's Update disabled it, and nothing after.
    EXPECT_EQ(std::count(first.begin(), first.end(), "Victim.Update"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "Victim.OnDisable"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "Spawned.Start"), 0);
    world.Step(0.02f);
    Lines second = Take();
    // Starts still owed run ahead of the frame's fixed steps and updates, so this line comes
    // first.
    EXPECT_EQ(second.front(), "Spawned.Start");
}

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        Ref<GameObject> missing;
        // The reference is empty, and using it throws; the log check below expects the callback,
        // the object and the referenced type in the message.
        void Update() override { missing->SetActive(false); }
    };
    GameObject* o = world.CreateObject("Bad");
    o->AddComponent<Thrower>();
    // Added after the thrower, so its Update is reached only if the frame goes on past the
    // exception.
    AddRecorder(world.CreateObject("Good"), "Good", true);
    LogCapture log;
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains("Update on \"Bad\": missing GameObject"));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Good.Update"), Journal().end());
}

// Switches its target object on from one place in the frame.
class Switcher : public Behaviour {
public:
    enum class From { Update, Routine, TriggerEnter };
    From from = From::Update;
    Ref<GameObject> target;
    void Start() override {
        if (from == From::Routine) StartRoutine(SwitchLater());
    }
    void Update() override {
        if (from == From::Update) SwitchOn();
    }
    void OnTriggerEnter(Collider&) override {
        if (from == From::TriggerEnter) SwitchOn();
    }

private:
    Routine SwitchLater() {
        // Longer than two 0.02 steps, so the switch comes from a resumed routine and not from
        // within Start.
        co_await Wait(0.05f);
        SwitchOn();
    }
    void SwitchOn() {
        if (target) target->SetActive(true);
    }
};

TEST_F(Lifecycle, StartRunsBeforeAnyPerFrameCallbackWhereverTheScriptWasSwitchedOn) {
    for (Switcher::From from : {Switcher::From::Update, Switcher::From::Routine, Switcher::From::TriggerEnter}) {
        // A fresh world for each case keeps the objects of one out of the next; the fixture's own
        // world stays empty here.
        World w;
        GameObject* target = w.CreateObject("Target");
        target->SetActive(false);
        AddRecorder(target, "Target", true);
        // The target carries a trigger volume too, so a trigger callback can reach it in the step it wakes.
        target->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* host = w.CreateObject("Host");
        host->AddComponent<BoxCollider>()->isTrigger = true;
        auto* s = host->AddComponent<Switcher>();
        s->from = from;
        s->target = target;
        GameObject* mover = w.CreateObject("Mover");
        // Away from the host for the first three steps; moving it to the origin later makes it
        // enter the trigger volumes, which is what sets off the TriggerEnter case.
        mover->transform().SetPosition({5, 0, 0});
        mover->AddComponent<SphereCollider>();
        Take();
        for (int i = 0; i < 3; ++i) w.Step(0.02f);
        mover->transform().SetPosition({0, 0, 0});
        for (int i = 0; i < 6; ++i) w.Step(0.02f);
        Lines lines;
        // Awake and OnEnable rightly precede Start when the object is switched on, so they are
        // dropped before checking what comes first.
        for (const std::string& l : Take())
            if (l.rfind("Target.", 0) == 0 && l != "Target.Awake" && l != "Target.OnEnable") lines.push_back(l);
        // Also guards front() below, which is undefined on an empty list.
        ASSERT_FALSE(lines.empty()) << "case " << static_cast<int>(from);
        EXPECT_EQ(lines.front(), "Target.Start") << "case " << static_cast<int>(from);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Target.Start"), 1);
        w.Step(0.02f);
    }
}

}  // namespace
}  // namespace morva
