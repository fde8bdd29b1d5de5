// Scripted input: the text format, its errors, and a frame-exact replay that
// drives the same routing as real fingers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input_replayer.h"
#include "engine/input/input_script.h"
#include "engine/ui/controls.h"
#include "ui_fixture.h"

namespace morva {
namespace {

using uitest::SceneWorld;

// The last line, at 1 s, is out of order on purpose: sorting moves it to index 1 and pushes every
// later action up by one. The two actions at 2.5 s keep the order they were written in.
TEST(InputScriptFormat, ReadsEveryActionWithQuotedAndBareAxisNames) {
    InputScript script;
    std::string error = ParseInputScript(R"(# a walk
        0.5 hold Vertical 1 for 2
        2.5 hold "Mouse X" -0.5 for 1
        2.5 hold Mouse Y 0.25 for 1   # bare words make the axis name
        3 swipe 900 300 to 1100 300 over 0.5
        4 tap OptionButton
        4.5 tap 640 360
        5 press "Pick Up" for 2
        7 back
        8 key W for 0.5
        9 tilt 0 -1 0
        1 tap Early)",
                                         "walk.txt", script);
    ASSERT_EQ(error, "");
    ASSERT_EQ(script.actions.size(), 11u);
    EXPECT_EQ(script.actions[0].name, "Vertical");
    EXPECT_EQ(script.actions[1].name, "Early") << "sorted by time";
    EXPECT_EQ(script.actions[2].name, "Mouse X");
    EXPECT_FLOAT_EQ(script.actions[2].value, -0.5f);
    EXPECT_EQ(script.actions[3].name, "Mouse Y");
    EXPECT_EQ(script.actions[4].to, Vec2(1100, 300));
    EXPECT_EQ(script.actions[6].point, Vec2(640, 360));
    EXPECT_EQ(script.actions[7].name, "Pick Up");
    EXPECT_EQ(script.actions[9].key, Key::W);
    EXPECT_EQ(script.actions[10].tilt, Vec3(0, -1, 0));
    // Nothing outlasts the tilt at 9 s, as the key hold ends at 8.5 s, so the script is 9 s long.
    EXPECT_DOUBLE_EQ(script.duration(), 9);
}

// Each case pairs a wrong line with a piece of the message it must produce, so rewording a parser
// message means changing it here too.
TEST(InputScriptFormat, NamesTheFileLineAndWhatToWriteForEveryMistake) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"soon tap A", "starts with its time"},
        {"-1 tap A", "starts with its time"},
        {"1", "missing after the time"},
        {"1 jump", "unknown action \"jump\""},
        {"1 hold Vertical 2 for 1", "from -1 to 1"},
        {"1 hold Vertical 1", "\"for SECONDS\""},
        {"1 hold Vertical 1 for -2", "0 or more seconds"},
        {"1 hold 1 for 1", "axis name"},
        {"1 tap", "control name or a screen point"},
        {"1 tap 10", "point's Y"},
        {"1 tap A B", "unexpected \"B\""},
        {"1 swipe 1 2 3 4 over 1", "swipe X1 Y1 to X2 Y2"},
        {"1 key Banana for 1", "unknown key \"Banana\""},
        {"1 tap \"Open", "not closed"},
        {"1 back now", "takes nothing"},
        {"nan tap A", "starts with its time"},
        {"1 hold Vertical inf for 1", "\"for SECONDS\""},  // "inf" is no number: it reads as part of the name
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error = ParseInputScript(std::string("0 back\n\n") + c.line, "run.txt", script);
        EXPECT_NE(error.find("run.txt:3: "), std::string::npos) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

// The look area fills the right half and both buttons sit left of the centre, so swipes and taps
// don't meet. The button's offset of -300 matches the point 340 360 tapped below: 640 - 300 = 340.
const char* kButtonScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Swipe", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "TouchLookArea"}]},
    {"name": "OptionButton", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
                                             {"type": "Image"}, {"type": "Button"}]},
    {"name": "Hold", "components": [{"type": "RectTransform", "anchoredPosition": [-300, -200], "sizeDelta": [100, 100]},
                                     {"type": "Image"}, {"type": "PressAndHold"}]}
  ]}]})";

// What the replay did in each frame, for comparing two runs.
struct Trace {
    // Every list gets one entry per frame, with frame 1 at index 0. `clicks` is a running total,
    // while `held` and `backs` are 1 or 0 for that frame alone.
    std::vector<float> vertical, lookX;
    std::vector<int> clicks, held, backs;
};

// Builds a new scene for each call, so two runs share no state and can be compared entry by entry.
Trace Replay(const std::string& text, int frames) {
    SceneWorld s(kButtonScene);
    InputScript script;
    EXPECT_EQ(ParseInputScript(text, "replay.txt", script), "");
    int clicks = 0;
    s.Get<Button>("OptionButton")->AddClickHandler([&] { ++clicks; });
    s.input().Play(std::move(script));
    Trace t;
    for (int i = 0; i < frames; ++i) {
        // Steps first and reads after, so each entry shows the input as that frame saw it.
        s.Step();
        t.vertical.push_back(s.input().GetAxis("Vertical"));
        t.lookX.push_back(s.input().GetAxis("Mouse X"));
        t.clicks.push_back(clicks);
        t.held.push_back(s.Get<PressAndHold>("Hold")->isHeld() ? 1 : 0);
        t.backs.push_back(s.input().IsBackPressed() ? 1 : 0);
    }
    return t;
}

TEST(InputReplay, HoldsAnAxisForItsSecondsFromTheFirstFrameAtItsTime) {
    // Frames end at 0.02, 0.04, …: the hold covers frames 5 (0.10 s) to 15 (0.30 s).
    Trace t = Replay("0.1 hold Vertical 0.5 for 0.2", 20);
    // Index 4 is frame 5 and index 14 is frame 15. Both ends count, so 0.2 s at 0.02 s a frame
    // covers 11 frames, not 10.
    for (int f = 0; f < 20; ++f) EXPECT_FLOAT_EQ(t.vertical[f], (f >= 4 && f <= 14) ? 0.5f : 0.0f) << "frame " << f + 1;
}

TEST(InputReplay, TapsANamedButtonOnceAndPressesAndSwipesLikeFingers) {
    Trace t = Replay(R"(
        0 tap OptionButton
        0.2 press Hold for 0.1
        0.4 swipe 900 360 to 1000 360 over 0.1
        0.6 back
        0.8 tap 340 360)", 50);
    EXPECT_EQ(t.clicks[0], 0) << "down in frame 1";
    EXPECT_EQ(t.clicks[1], 1) << "up and click in frame 2";
    // Index 48 is the frame at 0.98 s, well after the tap at 0.8 s has gone down and up.
    EXPECT_EQ(t.clicks[48], 2) << "the tap at the button's point clicks it again";
    int heldFrames = 0, backFrames = 0, lookFrames = 0;
    for (int f = 0; f < 50; ++f) {
        heldFrames += t.held[f];
        backFrames += t.backs[f];
        lookFrames += t.lookX[f] > 0 ? 1 : 0;
    }
    // Frame 10 ends at 0.20 s and frame 15 at 0.30 s, which makes six.
    EXPECT_EQ(heldFrames, 6) << "0.20 s to 0.30 s inclusive";
    EXPECT_EQ(backFrames, 1) << "the Back key is one press";
    // From 0.40 s to 0.50 s there are six frames but only five moves between them; the first just
    // puts the finger down.
    EXPECT_EQ(lookFrames, 5) << "the swipe turns the view while it moves";
}

TEST(InputReplay, RunsTheSameEveryTime) {
    // The three actions overlap: the swipe runs from 0.1 s to 0.35 s, across the end of the hold
    // and the tap at 0.3 s.
    const char* text = "0 hold Horizontal 1 for 0.3\n0.1 swipe 700 100 to 1200 600 over 0.25\n0.3 tap OptionButton";
    Trace a = Replay(text, 40), b = Replay(text, 40);
    // Compares floats exactly, with no tolerance, because a replay must repeat to the last bit.
    EXPECT_EQ(a.lookX, b.lookX);
    EXPECT_EQ(a.clicks, b.clicks);
}

TEST(InputReplay, ATapOnAMissingControlIsSkippedWithAWarning) {
    LogCapture log;
    Trace t = Replay("0 tap NoSuchButton\n0.1 tap OptionButton", 10);
    EXPECT_TRUE(log.Contains("no on-screen control named \"NoSuchButton\""));
    // The one click comes from the second line, so a skipped action doesn't end the script.
    EXPECT_EQ(t.clicks.back(), 1);
}

TEST(InputReplay, AReplayerComponentPlaysAFileAndReportsABrokenOne) {
    auto dir = std::filesystem::temp_directory_path() / ("morva_replay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // replayer opens it.
    std::ofstream(dir / "good.txt") << "0 hold Vertical 1 for 1\n";
    std::ofstream(dir / "bad.txt") << "0 hold Vertical 1\n";
    for (const char* name : {"good.txt", "bad.txt"}) {
        World world;
        LogCapture log;
        GameObject* o = world.CreateObject("Replay");
        // Switched off while the component is added, so `file` is set before the object first
        // becomes active.
        o->SetActive(false);
        auto* replayer = static_cast<InputReplayer*>(o->AddComponent("InputReplayer"));
        ASSERT_NE(replayer, nullptr);
        replayer->file = (dir / name).string();
        o->SetActive(true);
        world.Step(uitest::kFrame);
        bool good = std::string(name) == "good.txt";
        EXPECT_EQ(replayer->failed, !good);
        // The hold starts at 0 s, so one step is enough to see it. The broken script has no `for`
        // part and must leave the axis at 0.
        EXPECT_FLOAT_EQ(world.GetModule<Input>().GetAxis("Vertical"), good ? 1.0f : 0.0f);
        if (!good) EXPECT_TRUE(log.Contains("bad.txt:1:"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morva
