// Objects, handles, lookup, destruction, instantiation and scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core_fixture.h"
#include "engine/core/app_description.h"
#include "engine/core/scene_loader.h"

namespace morva {
namespace {

using testing::FieldHolder;
using testing::Journal;
using testing::Recorder;

TEST(Objects, FindSeesActiveObjectsOnlyAndPrefersTheOldest) {
    World world;
    GameObject* first = world.CreateObject("Door");
    GameObject* second = world.CreateObject("Door");
    EXPECT_EQ(world.Find("Door"), first);
    // Hiding the older door makes the same lookup fall through to the next one, so one inactive
    // match must not end the search.
    first->SetActive(false);
    EXPECT_EQ(world.Find("Door"), second);
    GameObject* parent = world.CreateObject("Hall");
    GameObject* child = world.CreateObject("Lamp", parent);
    // The lamp's own active flag is untouched here. It drops out of lookups because its parent is
    // inactive, and returns when the parent does.
    parent->SetActive(false);
    EXPECT_EQ(world.Find("Lamp"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(world.Find("Lamp"), child);
    // A slash makes the name a path: the lamp is looked for beneath the hall.
    EXPECT_EQ(world.Find("Hall/Lamp"), child);
    EXPECT_EQ(world.Find("Nothing"), nullptr);
}

TEST(Objects, RenameAndRetagAreVisibleToTheNextLookup) {
    World world;
    GameObject* o = world.CreateObject("TempNavObjects(Clone)");
    o->SetTag("noiseobject");
    // The new name begins with the whole old one, so a lookup that matched by prefix would still
    // find the object under the old name.
    o->SetName("TempNavObjects(Clone)Old");
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), nullptr);
    EXPECT_EQ(world.Find("TempNavObjects(Clone)Old"), o);
    EXPECT_EQ(world.FindWithTag("noiseobject"), o);
    o->SetTag("Untagged");
    EXPECT_EQ(world.FindWithTag("noiseobject"), nullptr);
    EXPECT_TRUE(world.FindAllWithTag("noiseobject").empty());
}

TEST(Objects, TagsAreExactAndCaseSensitive) {
    World world;
    world.CreateObject("A")->SetTag("innerdoorLocked");
    world.CreateObject("B")->SetTag("innerdoorLocked");
    // This tag differs from the other two in its first letter alone, which is enough to keep C out
    // of the result.
    world.CreateObject("C")->SetTag("InnerdoorLocked");
    auto all = world.FindAllWithTag("innerdoorLocked");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "A");
    EXPECT_EQ(all[1]->name(), "B");
}

// A door's tag goes back and forth as it opens and closes: the emptied tag is
// found again when taken, and the kept list of a look holds only that look.
TEST(Objects, ATagLeftEmptyAndTakenAgainIsFoundAndAKeptListHoldsOnlyTheLatestLook) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    // The list starts with three stale entries, so the first look shows that the call replaces the
    // contents and does not append to them.
    std::vector<GameObject*> found = {b, b, b};
    a->SetTag("innerdoorOpen");
    world.FindAllWithTag("innerdoorOpen", found);
    EXPECT_EQ(found, (std::vector<GameObject*>{a}));
    a->SetTag("innerdoorClosed");
    // A look that finds nothing must still empty the list, or the caller would go on working with
    // the door from the look before.
    world.FindAllWithTag("innerdoorOpen", found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(world.FindWithTag("innerdoorOpen"), nullptr);
    // B takes the tag before A, yet A is expected first: results follow the age of the objects,
    // not the order in which they were tagged.
    b->SetTag("innerdoorOpen");
    a->SetTag("innerdoorOpen");
    world.FindAllWithTag("innerdoorOpen", found);
    EXPECT_EQ(found, (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(world.FindAllWithTag("innerdoorOpen"), found);
    EXPECT_EQ(world.FindWithTag("innerdoorOpen"), a);
    EXPECT_EQ(world.FindWithTag("innerdoorClosed"), nullptr);
}

TEST(Objects, DestroyTakesEffectAtTheEndOfTheFrame) {
    World world;
    GameObject* o = world.CreateObject("Teddy(Clone)");
    Ref<GameObject> handle(o);
    world.Destroy(o);
    // Still there for the rest of the frame, but Find already skips it.
    EXPECT_TRUE(handle);
    EXPECT_EQ(world.Find("Teddy(Clone)"), nullptr);
    // The end of this step is where the object really goes, and from then on the handle reads as
    // null.
    world.Step(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    world.Destroy(handle.get());  // destroying a destroyed object does nothing
    world.Step(0.02f);
}

TEST(Objects, DestroyAfterADelayUsesScaledTime) {
    World world;
    GameObject* o = world.CreateObject("Marker");
    Ref<GameObject> handle(o);
    world.Destroy(o, 0.5f);
    // 24 frames of 0.02 s make 0.48 s, just short of the delay. The ten frames at time scale 0 add
    // nothing, and one more at normal speed reaches 0.5 s.
    for (int i = 0; i < 24; ++i) world.Step(0.02f);
    EXPECT_TRUE(handle);
    world.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_TRUE(handle);
    world.SetTimeScale(1);
    world.Step(0.02f);
    EXPECT_FALSE(handle);
}

TEST(Objects, DestroyingAParentTakesItsChildrenAndComponentHandles) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    // The script sits on the child, two levels below what is destroyed, so its handle is cleared
    // only if destruction goes down through children and their components.
    Ref<Recorder> script(child->AddComponent<Recorder>());
    Ref<GameObject> childHandle(child);
    world.Destroy(parent);
    world.Step(0.02f);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(script);
    // Going through a dead handle throws and does not reach freed memory, so a script's mistake
    // shows up as an error that can be caught.
    EXPECT_THROW(script->SetEnabled(false), MissingReference);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Objects, DestroyingOneComponentLeavesTheObject) {
    World world;
    GameObject* o = world.CreateObject("Plank");
    auto* r = o->AddComponent<Recorder>();
    Ref<Recorder> handle(r);
    // A component follows the same two stages as an object: lookups skip it at once, while its
    // handle holds until the frame ends.
    world.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // gone for lookups at once
    world.Step(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.Find("Plank"), o);
}

TEST(Objects, ComponentsByTypeAndByRegisteredName) {
    World world;
    GameObject* o = world.CreateObject("O");
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(o->GetComponent<Recorder>(), r);
    EXPECT_EQ(o->GetComponent("Recorder"), r);
    // FieldHolder is a registered type that this object lacks, and NoSuchScript is no type at all.
    // Both give null, so a caller can't tell the two apart from the result.
    EXPECT_EQ(o->GetComponent("FieldHolder"), nullptr);
    EXPECT_EQ(o->GetComponent("NoSuchScript"), nullptr);
    Component* added = o->AddComponent("FieldHolder");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TypeName(), "FieldHolder");
}

TEST(Objects, InstantiateNamesTheCopyAndRemapsReferencesInsideIt) {
    World world;
    GameObject* outside = world.CreateObject("Outside");
    GameObject* original = world.CreateObject("Teddy");
    original->SetTag("teddy");
    GameObject* eye = world.CreateObject("Eye", original);
    auto* holder = original->AddComponent<FieldHolder>();
    holder->speed = 2.5f;
    holder->target = eye;
    // One reference points out of the copied tree and one into it, because the two must be treated
    // differently by the copy.
    holder->points = {Ref<GameObject>(outside), Ref<GameObject>(eye)};
    GameObject* copy = world.Instantiate(*original, {1, 2, 3}, Quat::Euler(0, 90, 0));
    EXPECT_EQ(copy->name(), "Teddy(Clone)");
    EXPECT_EQ(copy->tag(), "teddy");
    EXPECT_EQ(world.Find("Teddy(Clone)"), copy);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    auto* copied = copy->GetComponent<FieldHolder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->speed, 2.5f);
    // The child is looked up through the copy's own transform, since a search of the world for
    // "Eye" would give the original's older one.
    GameObject* copiedEye = copy->transform().Find("Eye") ? &copy->transform().Find("Eye")->gameObject() : nullptr;
    ASSERT_NE(copiedEye, nullptr);
    EXPECT_EQ(copied->target.get(), copiedEye);
    // Nothing outside the tree was copied, so this reference still means the same object. The
    // references to the eye must move to the copy's eye, or the copy would act on the original.
    EXPECT_EQ(copied->points[0].get(), outside);
    EXPECT_EQ(copied->points[1].get(), copiedEye);
    // A rename after copying checks that the copy is a full member of the name index and not just
    // listed under its first name.
    copy->SetName("Teddy2");
    EXPECT_EQ(world.Find("Teddy2"), copy);
}

TEST(Objects, ACopyIsFoundByItsOwnTagOnlyAndLeavesTheIndexWhenDestroyed) {
    World world;
    GameObject* original = world.CreateObject("Marker");
    original->SetTag("noiseobject");
    GameObject* copy = world.Instantiate(*original);
    EXPECT_EQ(world.FindAllWithTag("noiseobject").size(), 2u);
    // The copy took its tag from the original. Were it also left listed under the default tag,
    // this lookup would return it.
    EXPECT_EQ(world.FindWithTag("Untagged"), nullptr);
    world.Destroy(copy);
    world.Step(0.02f);
    // The destroyed copy must be out of the tag's list, which otherwise would hold a dangling
    // pointer.
    EXPECT_EQ(world.FindAllWithTag("noiseobject"), (std::vector<GameObject*>{original}));
    EXPECT_EQ(world.FindWithTag("Untagged"), nullptr);
}

TEST(Objects, IndexesStayExactWhenManyObjectsUnderOneNameAndTagComeAndGo) {
    World world;
    std::vector<GameObject*> all;
    for (int i = 0; i < 1000; ++i) {
        all.push_back(world.CreateObject("Marker"));
        all.back()->SetTag("noiseobject");
    }
    // Out of order: the last, the first, every third one, and one renamed and one retagged away.
    std::vector<GameObject*> kept;
    for (int i = 0; i < 1000; ++i) {
        // 0 and 999 are both divisible by 3, so they need naming beside the every-third rule. 500
        // and 501 leave remainders 2 and 0, so neither is destroyed before its own branch is
        // reached.
        if (i == 999 || i == 0 || i % 3 == 1) world.Destroy(all[static_cast<size_t>(i)]);
        else if (i == 500) all[500]->SetName("Other");
        else if (i == 501) all[501]->SetTag("Untagged");
        else kept.push_back(all[static_cast<size_t>(i)]);
    }
    world.Step(0.02f);
    std::vector<GameObject*> expected = kept;
    // Number 500 lost its name but kept its tag, so it belongs in the tag's list. It goes back in
    // by id, between 498 and 503, because lookups return the oldest first.
    expected.insert(std::upper_bound(expected.begin(), expected.end(), all[500],
                                     [](auto* a, auto* b) { return a->id() < b->id(); }),
                    all[500]);
    EXPECT_EQ(world.FindAllWithTag("noiseobject"), expected);
    // With 0 and 1 destroyed, the oldest one left is number 2.
    EXPECT_EQ(world.Find("Marker"), kept.front());
    EXPECT_EQ(world.FindWithTag("noiseobject"), kept.front());
    EXPECT_EQ(world.Find("Other"), all[500]);
    EXPECT_EQ(world.FindWithTag("Untagged"), all[501]);
    // Retagging the current first match makes the next oldest, number 3, the answer.
    kept.front()->SetTag("Untagged");
    EXPECT_EQ(world.FindWithTag("noiseobject"), kept[1]);
}

TEST(Objects, DestroyingAParentWithManyChildrenKeepsTheOrderOfCallbacks) {
    World world;
    Journal().clear();
    GameObject* parent = world.CreateObject("Parent");
    parent->AddComponent<Recorder>()->label = "parent";
    std::vector<GameObject*> children;
    for (int i = 0; i < 500; ++i) {
        children.push_back(world.CreateObject("Child", parent));
        children.back()->AddComponent<Recorder>()->label = "c" + std::to_string(i);
    }
    // Removing one from the middle must close the gap without reordering: the former child 8 moves
    // to place 7.
    world.Destroy(children[7]);
    world.Step(0.02f);
    EXPECT_EQ(parent->transform().childCount(), 499);
    EXPECT_EQ(parent->transform().GetChild(7)->gameObject().id(), children[8]->id());
    // The journal is emptied again so that c7's own end, already recorded, is not counted among
    // those of the parent's destruction.
    Journal().clear();
    world.Destroy(parent);
    world.Step(0.02f);
    EXPECT_EQ(world.objectCount(), 0u);
    // Every child ends before its parent, in their order.
    std::vector<std::string> destroys;
    for (const std::string& line : Journal())
        if (line.ends_with(".OnDestroy")) destroys.push_back(line);
    // 499 remaining children and the parent make 500. Place 7 belongs to c8 because c7 went
    // earlier.
    ASSERT_EQ(destroys.size(), 500u);
    EXPECT_EQ(destroys.front(), "c0.OnDestroy");
    EXPECT_EQ(destroys[7], "c8.OnDestroy");
    EXPECT_EQ(destroys.back(), "parent.OnDestroy");
}

TEST(Objects, InstantiateWakesTheCopyAtOnce) {
    World world;
    Journal().clear();
    GameObject* original = world.CreateObject("Proto");
    // The object is made inactive before the script is added, so adding it calls neither Awake nor
    // OnEnable.
    original->SetActive(false);
    original->AddComponent<Recorder>()->label = "Proto";
    EXPECT_TRUE(Journal().empty());
    GameObject* copy = world.Instantiate(*original);
    EXPECT_TRUE(Journal().empty());  // an inactive original gives an inactive copy
    copy->SetActive(true);
    // The label was copied along with the script, which is why the copy reports as "Proto". Both
    // callbacks run inside SetActive, with no Step needed.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Proto.Awake", "Proto.OnEnable"}));
}

TEST(Objects, TransformParentingKeepsTheWorldPose) {
    World world;
    GameObject* parent = world.CreateObject("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    GameObject* child = world.CreateObject("C");
    child->transform().SetPosition({10, 0, 5});
    child->transform().SetParent(&parent->transform());
    Vec3 local = child->transform().localPosition();
    // The child lies 5 along world z from the parent. A yaw of 90 turns the parent's right axis to
    // world -z, so the same place is -5 on its local x.
    EXPECT_NEAR(local.x, -5, 1e-4);
    EXPECT_NEAR(local.z, 0, 1e-4);
    Vec3 world_pos = child->transform().position();
    EXPECT_NEAR(world_pos.x, 10, 1e-4);
    EXPECT_NEAR(world_pos.z, 5, 1e-4);
    // The child's local values don't change below, so the version is what tells a reader of its
    // world pose that the pose is out of date.
    uint64_t before = child->transform().version();
    parent->transform().Translate({0, 1, 0});
    EXPECT_NE(child->transform().version(), before);  // a parent's move counts as the child's
}

// ---- scenes ----

class SceneLoads : public ::testing::Test {
protected:
    SceneLoads() {
        // The process id keeps test processes running at the same time from writing into, or
        // deleting, each other's scenes.
        dir = std::filesystem::temp_directory_path() / ("morva_scenes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        world.SetContentDir(dir.string());
        world.SetBuildOrder({"Logo", "Menu", "Scene"});
        // Menu holds one ordinary object and one marked to be kept, so a single load away from it
        // shows both outcomes.
        Write("Menu", R"({"objects": [{"name": "MenuThing"},
            {"name": "AdsManager", "keep": true, "components": [{"type": "Recorder", "recordUpdates": false}]}]})");
        Write("Scene", R"({"objects": [{"name": "GameController"}]})");
    }
    ~SceneLoads() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // test loads it.
        std::ofstream(dir / "scenes" / (name + ".json")) << text;
    }
    std::filesystem::path dir;
    World world;
};

TEST_F(SceneLoads, LoadHappensAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    ASSERT_TRUE(world.LoadSceneNow("Menu").ok);
    std::vector<std::pair<std::string, int>> loaded;
    // The handler is added after Menu has loaded, so the one entry expected below is the load of
    // Scene.
    world.AddSceneLoadedHandler([&](const std::string& n, int i) { loaded.emplace_back(n, i); });
    Ref<GameObject> menuThing(world.Find("MenuThing"));
    Ref<GameObject> ads(world.Find("AdsManager"));
    // This just asks for the load. The old scene stays whole and the new one absent until the step
    // ends.
    world.LoadScene("Scene");
    EXPECT_EQ(world.Find("GameController"), nullptr);
    EXPECT_TRUE(menuThing);
    world.Step(0.02f);
    EXPECT_FALSE(menuThing);
    EXPECT_TRUE(ads);
    EXPECT_EQ(world.Find("AdsManager"), ads.get());
    EXPECT_NE(world.Find("GameController"), nullptr);
    EXPECT_EQ(world.sceneName(), "Scene");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], (std::pair<std::string, int>{"Scene", 2}));
}

TEST_F(SceneLoads, ComingBackToASceneKeepsOneCopyOfEachKeptObjectTheNewest) {
    // This replaces the fixture's Scene with one that keeps objects in two ways: a component that
    // marks its own object, and the scene's keep flag.
    Write("Scene", R"({"objects": [{"name": "GameController"},
        {"name": "SensitivityHolder", "components": [{"type": "Keeper"}, {"type": "Recorder", "recordUpdates": false}]},
        {"name": "Radio", "keep": true}]})");
    ASSERT_TRUE(world.LoadSceneNow("Scene").ok);
    world.Step(0.02f);  // the holder keeps itself from its Start
    Ref<GameObject> firstHolder(world.Find("SensitivityHolder"));
    Ref<GameObject> firstRadio(world.Find("Radio"));
    // Two round trips give each kept object a chance to pile up. The first step carries out the
    // load, and the second lets the new holder's Start run and mark it as kept.
    for (const char* next : {"Menu", "Scene", "Menu", "Scene"}) {
        world.LoadScene(next);
        world.Step(0.02f);
        world.Step(0.02f);
    }
    EXPECT_FALSE(firstHolder) << "the older copy was destroyed";
    EXPECT_FALSE(firstRadio);
    size_t holders = 0, radios = 0, ads = 0;
    // Each comparison adds 1 or 0. Counting is needed because Find returns one match and would
    // hide a duplicate.
    for (GameObject* r : world.Roots()) {
        holders += r->name() == "SensitivityHolder";
        radios += r->name() == "Radio";
        ads += r->name() == "AdsManager";
    }
    EXPECT_EQ(holders, 1u);
    EXPECT_EQ(radios, 1u);
    EXPECT_EQ(ads, 1u);
    // A copy made at run time is not a copy of a scene's object: it stays.
    GameObject* spare = world.Instantiate(*world.Find("Radio"));
    // Instantiate named it "Radio(Clone)". With the same name as the scene's radio it would be
    // taken for a duplicate if names alone decided.
    spare->SetName("Radio");
    world.DontDestroyOnLoad(spare);
    world.Step(0.02f);
    EXPECT_NE(world.Find("Radio"), nullptr);
    EXPECT_FALSE(spare->markedForDestroy());
}

TEST_F(SceneLoads, UnloadEndsTheOldScenesRoutines) {
    ASSERT_TRUE(world.LoadSceneNow("Scene").ok);
    struct Looper : Behaviour {
        Routine Loop() {
            // The loop has no end of its own, so the count can fall to zero only if the unload
            // stops it.
            for (;;) co_await NextFrame();
        }
    };
    auto* looper = world.Find("GameController")->AddComponent<Looper>();
    looper->StartRoutine(looper->Loop());
    EXPECT_EQ(world.routineCount(), 1u);
    world.LoadScene("Menu");
    world.Step(0.02f);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(SceneLoads, BuildOrderIndexesComeFromTheOrderTheWorldWasGiven) {
    EXPECT_EQ(world.BuildIndexOf("Logo"), 0);
    EXPECT_EQ(world.BuildIndexOf("Menu"), 1);
    EXPECT_EQ(world.BuildIndexOf("Scene"), 2);
    EXPECT_EQ(world.BuildIndexOf("fixture"), -1);
    EXPECT_EQ(world.BuildIndexOf("scene"), -1) << "names match exactly";
    ASSERT_TRUE(world.LoadSceneNow("Menu").ok);
    EXPECT_EQ(world.sceneBuildIndex(), 1);
}

// The build order belongs to each world and starts empty, so every name is unknown and the answer
// is -1, as for a scene left out of the order.
TEST(BuildOrder, AWorldGivenNoOrderKnowsNoScenesIndex) {
    World world;
    EXPECT_TRUE(world.buildOrder().empty());
    EXPECT_EQ(world.BuildIndexOf("Menu"), -1);
    EXPECT_EQ(world.sceneBuildIndex(), -1);
}

TEST(AppDescription, TheFirstDescriptionStays) {
    // Taken as a copy, so that a changed description would differ from it below.
    const AppDescription before = DescribedApp();
    EXPECT_FALSE(DescribeApp({.name = "Another", .dataFolder = "another", .buildOrder = {"Elsewhere"}}));
    EXPECT_EQ(DescribedApp().name, before.name);
    EXPECT_EQ(DescribedApp().dataFolder, before.dataFolder);
    EXPECT_EQ(DescribedApp().buildOrder, before.buildOrder);
}

TEST_F(SceneLoads, AFailedLoadIsReportedAndLeavesNothingBehind) {
    // The first object is valid and the second names an unknown script, so the load fails after
    // there was already something to build.
    Write("Broken", R"({"objects": [{"name": "Half"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    world.LoadScene("Broken");
    // The capture must exist before the step, since the load and its failure happen there and not
    // in LoadScene.
    LogCapture log;
    world.Step(0.02f);
    EXPECT_NE(world.lastLoadError().find("unknown script \"Nope\""), std::string::npos);
    // The plain Find skips inactive objects, so a half-built leftover that was not yet active
    // would escape it.
    EXPECT_EQ(world.FindIncludingInactive("Half"), nullptr);
    EXPECT_TRUE(log.Contains("scene load failed"));
}

}  // namespace
}  // namespace morva
