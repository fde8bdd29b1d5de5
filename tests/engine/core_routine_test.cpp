// Timed sequences: when they run, wait, survive and end.
#include <gtest/gtest.h>

#include <functional>

#include "core_fixture.h"

namespace morva {
namespace {

class Sequencer : public Behaviour {
public:
    std::vector<std::string> steps;

    // The number of entries in steps shows how far this got: 1 before the timed wait ends, 2 after
    // it, 3 one frame later.
    Routine Steps(float seconds) {
        steps.push_back("first");
        co_await Wait(seconds);
        steps.push_back("second");
        co_await NextFrame();
        steps.push_back("third");
    }
    Routine Child() {
        steps.push_back("child start");
        co_await Wait(0.1f);
        steps.push_back("child end");
    }
    Routine Parent() {
        steps.push_back("parent start");
        // The child runs at once up to its own wait, and this routine stays suspended until the
        // child has ended.
        co_await Child();
        steps.push_back("parent after child");
    }
    Routine NoWait() {
        steps.push_back("instant");
        co_return;
    }
    // The loop writes through the pointer on every frame, so the counter must outlive the last
    // Step that runs it.
    Routine Counter(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame();
        }
    }
    Routine Throws() {
        // Waiting first makes the error arise while the world steps, not inside StartRoutine.
        // Using the empty handle then throws, so the last line is not reached.
        co_await Wait(0.02f);
        Ref<GameObject> nothing;
        nothing->SetActive(true);
        steps.push_back("unreachable");
    }
};

class Routines : public ::testing::Test {
protected:
    Routines() {
        host = world.CreateObject("Host");
        seq = host->AddComponent<Sequencer>();
    }
    // Steps frames until the clock reaches `seconds` (frame time 0.02 s).
    void StepTo(double seconds) {
        while (world.time() + 1e-5 < seconds) world.Step(0.02f);
    }
    World world;
    GameObject* host;
    Sequencer* seq;
};

TEST_F(Routines, StartRunsAtOnceUpToTheFirstWait) {
    seq->StartRoutine(seq->Steps(1.0f));
    EXPECT_EQ(seq->steps, (std::vector<std::string>{"first"}));
    seq->StartRoutine(seq->NoWait());
    EXPECT_EQ(seq->steps.back(), "instant");
    // NoWait ended inside StartRoutine and leaves nothing behind; the one counted is Steps, still
    // waiting.
    EXPECT_EQ(world.routineCount(), 1u);
}

TEST_F(Routines, WaitEndsOnTheFrameThatReachesItsTime) {
    seq->StartRoutine(seq->Steps(1.0f));
    // 49 frames come to 0.98 s and the wait holds; the 50th reaches 1.0 s and ends it in that same
    // frame.
    StepTo(0.98);
    EXPECT_EQ(seq->steps.size(), 1u);
    StepTo(1.0);
    EXPECT_EQ(seq->steps.size(), 2u);
    world.Step(0.02f);
    EXPECT_EQ(seq->steps.size(), 3u);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, ZeroWaitStillYieldsUntilTheNextFrame) {
    seq->StartRoutine(seq->Steps(0.0f));
    EXPECT_EQ(seq->steps.size(), 1u);
    world.Step(0.02f);
    EXPECT_EQ(seq->steps.size(), 2u);
}

TEST_F(Routines, TimeScaleZeroHaltsWaitsButNotFrames) {
    int frames = 0;
    seq->StartRoutine(seq->Steps(0.1f));
    seq->StartRoutine(seq->Counter(&frames));
    world.SetTimeScale(0);
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_EQ(seq->steps.size(), 1u);
    // One count comes from the start itself and 50 from the frames, which go on while scaled time
    // stands still.
    EXPECT_EQ(frames, 51);
    world.SetTimeScale(1);
    // Five frames of 0.02 s make up the whole 0.1 s, so none of the halted time was counted
    // towards the wait.
    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    EXPECT_EQ(seq->steps.size(), 2u);
}

TEST_F(Routines, SurviveDisablingTheScriptAndDeactivatingItsObject) {
    seq->StartRoutine(seq->Steps(0.1f));
    seq->SetEnabled(false);
    host->SetActive(false);
    StepTo(0.2);
    EXPECT_EQ(seq->steps.size(), 3u);
}

TEST_F(Routines, StartingOnAnInactiveObjectStillRuns) {
    host->SetActive(false);
    seq->StartRoutine(seq->Steps(0.04f));
    StepTo(0.1);
    EXPECT_EQ(seq->steps.size(), 3u);
}

TEST_F(Routines, EndWithTheOwnerObjectsDestruction) {
    seq->StartRoutine(seq->Steps(0.1f));
    world.Destroy(host);
    world.Step(0.02f);
    EXPECT_EQ(world.routineCount(), 0u);
    StepTo(0.5);  // nothing resumes into the freed script
}

TEST_F(Routines, BelongToTheStartingScriptEvenWhenTheCodeIsAnothers) {
    GameObject* other = world.CreateObject("Other");
    auto* runner = other->AddComponent<Sequencer>();
    // The body runs on seq but is owned by runner. Both steps below end well before the 0.1 s wait
    // does, so the body is not resumed after seq has gone; keep it so when changing the times.
    runner->StartRoutine(seq->Steps(0.1f));
    world.Destroy(host);  // the code's object goes; the owner stays
    world.Step(0.02f);
    EXPECT_EQ(world.routineCount(), 1u);
    world.Destroy(other);
    world.Step(0.02f);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, ManyCopiesRunSideBySide) {
    for (int i = 0; i < 3; ++i) {
        // The starts are one frame apart, so the last copy waits until about 0.14 s and finishes a
        // frame later, within the 0.2 s stepped below.
        seq->StartRoutine(seq->Steps(0.1f));
        world.Step(0.02f);
    }
    EXPECT_EQ(world.routineCount(), 3u);
    StepTo(0.2);
    EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "third"), 3);
}

TEST_F(Routines, AwaitingARoutineResumesTheCallerWhenItEnds) {
    seq->StartRoutine(seq->Parent());
    EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent start", "child start"}));
    StepTo(0.1);
    // The parent goes on in the same frame in which the child ends, with no extra frame between
    // them.
    EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

TEST_F(Routines, DescribeNamesTheFunctionAndTheTimeLeft) {
    seq->StartRoutine(seq->Steps(1.0f));
    StepTo(0.5);
    auto lines = world.DescribeRoutines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Steps"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("0.500 s"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"Host\""), std::string::npos) << lines[0];
}

TEST_F(Routines, AnErrorEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    int frames = 0;
    seq->StartRoutine(seq->Throws());
    seq->StartRoutine(seq->Counter(&frames));
    StepTo(0.1);
    // The log names the routine's function as well as the cause, so the failing sequence can be
    // found from the message.
    EXPECT_TRUE(log.Contains("Throws")) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(log.Contains("missing GameObject"));
    EXPECT_EQ(world.routineCount(), 1u);
    EXPECT_GT(frames, 3);
}

TEST_F(Routines, StopRoutineEndsOnlyThatOne) {
    RoutineId a = seq->StartRoutine(seq->Steps(0.1f));
    seq->StartRoutine(seq->Steps(0.1f));
    seq->StopRoutine(a);
    StepTo(0.2);
    // Both copies write to the same list, so a single "third" means one was stopped and the other
    // ran to its end.
    EXPECT_EQ(std::count(seq->steps.begin(), seq->steps.end(), "third"), 1);
}

// Frames come from a kept pool: a door opening every few seconds for a whole
// game must not go to the heap each time, nor lose frames to routines cut short.
TEST_F(Routines, StartedAndEndedOverAndOverTheyKeepWorkingOnTheSameKeptFrames) {
    auto cycle = [&] {
        seq->steps.clear();
        seq->StartRoutine(seq->Parent());
        seq->StartRoutine(seq->Steps(0.02f));
        seq->StartRoutine(seq->NoWait());
        // The longest chain waits 0.1 s, so 0.2 s lets all three finish and each cycle starts with
        // none left over.
        StepTo(world.time() + 0.2);
        return seq->steps;
    };
    const std::vector<std::string> expected = {"parent start", "child start", "first",  "instant",
                                               "second",       "third",       "child end", "parent after child"};
    const size_t idle = RoutineFramePool().inUse();
    ASSERT_EQ(cycle(), expected);
    // The count is taken after one full cycle, when the pool has already made the frames it needs.
    // Later cycles must reuse those.
    const size_t made = RoutineFramePool().madeFromHeap();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(cycle(), expected) << "cycle " << i;
    // Where the pool does not keep freed blocks, each cycle may go to the heap, so the count is
    // compared only where it does.
    if (BlockPool::kKeepsFreedBlocks) EXPECT_EQ(RoutineFramePool().madeFromHeap(), made);
    EXPECT_EQ(RoutineFramePool().inUse(), idle);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, ARoutineCutShortMidWaitGivesBackEveryFrameOfItsChain) {
    struct Ending {
        const char* name;
        std::function<void(World&, GameObject&, Sequencer&, RoutineId)> end;
        // Says whether the script may still be read after the ending, since two of the endings
        // free it.
        bool scriptSurvives;
    };
    const Ending endings[] = {
        {"StopRoutine", [](World&, GameObject&, Sequencer& s, RoutineId id) { s.StopRoutine(id); }, true},
        {"StopAllRoutines", [](World&, GameObject&, Sequencer& s, RoutineId) { s.StopAllRoutines(); }, true},
        {"the script destroyed", [](World& w, GameObject&, Sequencer& s, RoutineId) { w.Destroy(&s); }, false},
        {"its object destroyed", [](World& w, GameObject& o, Sequencer&, RoutineId) { w.Destroy(&o); }, false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        GameObject* object = world.CreateObject("Cut");
        auto* script = object->AddComponent<Sequencer>();
        const size_t idle = RoutineFramePool().inUse();
        RoutineId id = script->StartRoutine(script->Parent());  // waiting inside the awaited child
        world.Step(0.02f);
        // Two frames are held: Parent's and that of the Child it awaits. Freeing just the outer or
        // the inner one would leave the count above idle.
        EXPECT_EQ(RoutineFramePool().inUse(), idle + 2);
        ending.end(world, *object, *script, id);
        // Destroy takes effect at the end of a frame, so the counts are checked after a step for
        // all four endings alike.
        world.Step(0.02f);
        EXPECT_EQ(world.routineCount(), 0u);
        EXPECT_EQ(RoutineFramePool().inUse(), idle);
        StepTo(world.time() + 0.2);  // nothing resumes into the freed frames
        // The child's wait would have ended by now, so "child start" as the last entry shows that
        // the stopped chain did not resume.
        if (ending.scriptSurvives) EXPECT_EQ(script->steps.back(), "child start");
    }
}

}  // namespace
}  // namespace morva
