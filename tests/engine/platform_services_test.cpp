// Platform services: the advertising service's events on the main loop, the
// offline card and the service without network, web addresses, native calls,
// quitting and the scene's settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/controls.h"
#include "ui_fixture.h"

namespace morva {
namespace {

using uitest::kFrame;
using uitest::SceneWorld;

// A world with its platform and a list of what the ads reported. It starts headless, and one Step
// is one frame of 0.02 s, so delays in seconds turn into frame counts: 0.5 s is 25 frames.
struct AdWorld {
    World world;
    // Bound to the module inside world, so world must stay declared above it.
    Platform& platform = world.GetModule<Platform>();
    std::vector<std::string> events;
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Handlers that record "loaded", "failed: …", "opened", "closed", "earned".
    void Record(Ad& ad) {
        // The handlers keep a pointer to this AdWorld, so it must stay in place and alive for as
        // long as the ad can still send events.
        ad.events.loaded = [this] { events.push_back("loaded"); };
        ad.events.failed = [this](const std::string& why) { events.push_back("failed: " + why); };
        ad.events.opened = [this] { events.push_back("opened"); };
        ad.events.closed = [this] { events.push_back("closed"); };
        ad.events.earned = [this](const AdReward&) { events.push_back("earned"); };
    }
};

// Load only starts the wait; the result arrives from a later Step. Callers can thus set up their
// state after Load without an event cutting in.
TEST(OfflineAds, AnInterstitialLoadsAfterItsDelayOnTheMainLoopNeverInsideTheCall) {
    AdWorld w;
    w.platform.ads().Initialize("app-id-from-the-scene");
    auto ad = w.platform.ads().CreateInterstitial("unit-1");
    w.Record(*ad);
    ad->Load();
    EXPECT_TRUE(w.events.empty());
    w.Step(24);  // 0.48 s
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(w.events.empty());
    w.Step();  // 0.5 s
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(w.events, std::vector<std::string>{"loaded"});
}

// Events go through a queue that is emptied once per frame, and what a handler causes waits for
// the next one. Loaded arrives on frame 25 and calls Show, so opened arrives on frame 26.
TEST(OfflineAds, HandlersThatShowOrLoadAgainGetThoseEventsOnALaterFrame) {
    AdWorld w;
    auto ad = w.platform.ads().CreateInterstitial("unit-1");
    int depth = 0, deepest = 0;
    // Counts how many handlers are running at once and keeps the highest value. Each handler
    // lowers depth as it ends, so deepest stays at 1 unless one runs inside another.
    auto enter = [&] { deepest = std::max(deepest, ++depth); };
    std::shared_ptr<Ad> next;
    ad->events.loaded = [&] {
        enter();
        ad->Show();  // shown from inside the loaded event
        // Exactly one event is waiting: Show has queued opened but not sent it.
        EXPECT_EQ(w.platform.ads().pendingEvents(), 1u) << "opened waits";
        w.platform.ads().DeliverEvents();  // pumping from a handler delivers nothing now
        --depth;
    };
    ad->events.opened = [&] { enter(); w.events.push_back("opened"); --depth; };
    ad->events.closed = [&] {
        enter();
        w.events.push_back("closed");
        next = w.platform.ads().CreateInterstitial("unit-1");  // the manager requests the next one
        next->Load();
        --depth;
    };
    ad->Load();
    w.Step(25);
    // The ad already counts as showing while its opened event is still in the queue, so the two
    // can differ for a frame.
    EXPECT_TRUE(ad->isShowing());
    EXPECT_TRUE(w.events.empty());
    w.Step();
    EXPECT_EQ(w.events, std::vector<std::string>{"opened"});
    EXPECT_EQ(deepest, 1) << "no handler ran inside another";
    ASSERT_NE(w.platform.ads().currentCard(), nullptr);
}

// The game's button fills its canvas, so any tap that gets past the card would be counted in
// underClicks.
TEST(OfflineAds, TheCardCoversTheScreenAndItsCloseButtonClosesIt) {
    SceneWorld s(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
        {"name": "Under", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "Image"}, {"type": "Button"}]}]}]})");
    Platform& platform = s.world.GetModule<Platform>();
    platform.SetHeadless(false);  // a window: it waits for the player
    int underClicks = 0;
    s.Get<Button>("Under")->AddClickHandler([&] { ++underClicks; });
    std::vector<std::string> events;
    auto ad = platform.ads().CreateInterstitial("unit-1");
    ad->events.closed = [&] { events.push_back("closed"); };
    ad->Load();
    s.Step(25);
    ad->Show();
    s.Step();
    GameObject* card = platform.ads().currentCard();
    ASSERT_NE(card, nullptr);
    // 500 frames of 0.02 s are ten seconds, well beyond the three after which the headless card
    // closes.
    s.Step(500);  // ten seconds: no self-closing with a window
    EXPECT_TRUE(ad->isShowing());
    s.Tap({640, 360});  // on the card, above the game's button
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(ad->isShowing());
    // Find gives a Transform pointer that may be null, so it is tested before the object is taken
    // from it; a missing button then fails the ASSERT instead of crashing.
    GameObject* close = card->transform().Find("Close") ? &card->transform().Find("Close")->gameObject() : nullptr;
    ASSERT_NE(close, nullptr);
    // The tap position comes from the button's laid-out rectangle, so the test holds wherever the
    // card places it.
    s.Tap(close->GetComponent<RectTransform>()->ScreenRect().center());
    // The closed event is delivered by a frame, not by the tap itself.
    s.Step();
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial is shown once";
    EXPECT_EQ(s.world.Find("AdCard"), nullptr);
    // The same tap as before now reaches the button, which proves that the card was what blocked
    // it.
    s.Tap({640, 360});
    EXPECT_EQ(underClicks, 1);
}

// The three seconds run from Show: 149 frames make 2.98 s, and two more pass the limit and deliver
// the events. Earned comes before closed, so a game that resumes on closed already knows of the
// reward.
TEST(OfflineAds, HeadlessTheCardClosesByItselfAndARewardIsEarnedBeforeTheClose) {
    AdWorld w;
    auto ad = w.platform.ads().CreateRewarded("unit-r");
    w.Record(*ad);
    ad->Load();
    w.Step(25);
    ad->Show();
    w.Step(149);  // 2.98 s of the 3 s card
    EXPECT_TRUE(ad->isShowing());
    w.Step(2);
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(w.events, (std::vector<std::string>{"loaded", "opened", "earned", "closed"}));
}

TEST(OfflineAds, ShowingBeforeTheLoadOrAfterDestroyDoesNothing) {
    AdWorld w;
    // Forgets which once-only messages were already logged; otherwise an earlier test that caused
    // the same warning could keep it out of this capture.
    Log::ResetOnce();
    LogCapture log;
    auto ad = w.platform.ads().CreateInterstitial("unit-1");
    w.Record(*ad);
    ad->Show();
    w.Step();
    EXPECT_EQ(w.platform.ads().currentCard(), nullptr);
    EXPECT_TRUE(log.Contains("before it loaded"));
    ad->Load();
    // 24 frames are 0.48 s, one frame short of the load, so Destroy comes while it is still
    // pending.
    w.Step(24);
    ad->Destroy();  // its load would finish next frame
    w.Step(100);
    EXPECT_TRUE(w.events.empty());
    // The shared pointer keeps the destroyed ad object valid, so late calls are allowed and have
    // no effect.
    ad->Load();
    ad->Show();
    EXPECT_FALSE(ad->isShowing());
}

// Show before the load is remembered for a banner, unlike for an interstitial, and takes effect
// when the load finishes. Hide removes the banner's object from the world but keeps the loaded
// state.
TEST(OfflineAds, ABannerShowsOnceLoadedAndHidesWithoutLosingIt) {
    AdWorld w;
    auto banner = w.platform.ads().CreateBanner("unit-b");
    banner->Load();
    banner->Show();
    w.Step();
    EXPECT_EQ(w.world.Find("AdBanner"), nullptr);
    w.Step(25);
    EXPECT_TRUE(banner->isShowing());
    EXPECT_NE(w.world.Find("AdBanner"), nullptr);
    banner->Hide();
    w.Step();
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_EQ(w.world.Find("AdBanner"), nullptr);
}

// The handler retries at once, as a game might, and the service sets the pace: 250 frames are 5 s
// and give 5 failures. Without the wait the count would climb with the frames, towards 250.
TEST(NoNetworkAds, NeverLoadAndAFailedRetryWaitsForTheNextFailure) {
    AdWorld w;
    w.platform.UseAdService(AdService::Kind::NoNetwork);
    int failures = 0;
    std::shared_ptr<Ad> rewarded;
    // A std::function and not auto, because the failed handler inside has to call it again by
    // name.
    std::function<void()> createAndLoad = [&] {
        rewarded = w.platform.ads().CreateRewarded("unit-r");
        // The retry assigns a new ad to rewarded while the old ad's handler is still running, so
        // the test's reference to the old one goes away during its own event.
        rewarded->events.failed = [&](const std::string&) {
            ++failures;
            createAndLoad();  // as the ad manager does: try again at once
        };
        rewarded->Load();
    };
    createAndLoad();
    // This ad fails as well but has no handler, so it adds nothing to the count.
    auto interstitial = w.platform.ads().CreateInterstitial("unit-1");
    interstitial->Load();
    w.Step(250);  // five seconds
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(rewarded->IsLoaded());
    EXPECT_EQ(failures, 5) << "one failure per second, not one per frame";
    interstitial->Show();
    w.Step();
    EXPECT_EQ(w.platform.ads().currentCard(), nullptr);
}

TEST(AdSettings, TheSceneChoosesTheServiceAndTheAppIdentifier) {
    SceneWorld s(R"({"objects": [{"name": "AdsManager", "components": [
        {"type": "PlatformSettings", "appIdentifier": "org.example.house", "adService": "none", "adLoadSeconds": 0.1}]}]})");
    Platform& platform = s.world.GetModule<Platform>();
    EXPECT_EQ(platform.appIdentifier(), "org.example.house");
    EXPECT_EQ(platform.ads().kind(), AdService::Kind::NoNetwork);

    // A second scene with an unknown service name: loading fails instead of falling back to a
    // default, and the error lists the accepted words.
    World world;
    auto result = SceneLoader(world).LoadText(R"({"objects": [{"name": "A", "components": [
        {"type": "PlatformSettings", "adService": "admob"}]}]})", "splash.json");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.error.find("\"offline\" \"none\""), std::string::npos) << result.error;
}

// Records the addresses it is asked to open.
struct RecordingOpener : UrlOpener {
    // Belongs to the test. The platform takes ownership of the opener, so the results are read
    // through this list and not through the opener.
    std::vector<std::string>* opened;
    explicit RecordingOpener(std::vector<std::string>* out) : opened(out) {}
    bool Open(const std::string& url) override {
        opened->push_back(url);
        // Reports success every time, so a false from OpenUrl can only come from the platform's
        // own checks.
        return true;
    }
};

TEST(WebAddresses, OnlyWholeHttpAddressesReachTheBrowserUnchanged) {
    World world;
    Platform& platform = world.GetModule<Platform>();
    std::vector<std::string> opened;
    platform.SetUrlOpener(std::make_unique<RecordingOpener>(&opened));
    LogCapture log;
    struct Case {
        // A std::string because one address has a zero byte inside: 20 characters, the zero and an
        // x make 22. As a plain C string it would end after 20 and look like a valid address.
        std::string url;
        // The table's rules: http or https in either letter case, something after the slashes, no
        // blanks, line breaks or zero bytes, and a limit on length that 3020 characters exceed.
        // Shell characters are allowed, since the address goes on unchanged.
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org/apps?id=org.example.house&x=$(reboot);`id`|tee", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {std::string("https://example.org/\0x", 22), false},
        {"", false},
        {"https://example.org/" + std::string(3000, 'a'), false},
    };
    // Built from the same table in the same order, so a refused address that still got through, or
    // a changed one, breaks the comparison.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(platform.OpenUrl(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(opened, expected) << "each address is handed over whole, as one string";
    EXPECT_TRUE(log.Contains("refused to open"));
}

TEST(WebAddresses, HeadlessRunsOnlyLogTheAddress) {
    World world;
    LogCapture log;
    // True although no browser starts: when headless, logging a valid address counts as opening
    // it.
    EXPECT_TRUE(world.GetModule<Platform>().OpenUrl("https://example.org/more"));
    EXPECT_TRUE(log.Contains("open url: https://example.org/more"));
}

TEST(WebAddresses, SdlStartsTheDesktopOpenerWithTheAddressAsItsOneArgument) {
    // A stand-in for the desktop's opener, found first on PATH, writes down its arguments.
    auto dir = std::filesystem::temp_directory_path() / ("morva_opener_" + std::to_string(::getpid()));
    // The process number in the directory name keeps test programs running at the same time apart.
    std::filesystem::create_directories(dir);
    auto script = dir / "xdg-open";
    {
        // The stream lives in a block of its own, so the script is written out and closed before
        // anything tries to run it.
        std::ofstream out(script);
        // The script collects the argument count and the arguments in args.tmp and renames it to
        // args at the end. The wait below looks only for args, so it cannot read a half-written
        // note.
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"" << (dir / "args.tmp").string() << "\"\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" << (dir / "args.tmp").string() << "\"; done\n"
            << "mv \"" << (dir / "args.tmp").string() << "\" \"" << (dir / "args").string() << "\"\n";
    }
    // A file made by ofstream is not executable, and the opener has to be run as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string saved = oldPath ? oldPath : "";
    // The new directory goes first so that its xdg-open is found before a real one; the old
    // entries stay because the script needs mv.
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // The semicolon, blank, ampersand and $(id) would be split or run by a shell. One argument
    // equal to the address shows that none was in between.
    const std::string url = "https://example.org/apps?id=org.example.house&ref=a;b $(id)";
    SdlUrlOpener opener;
    bool handedOver = opener.Open(url);
    // Put back before the ASSERT, which may leave the test, so later tests see the usual PATH.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(handedOver);
    // The opener runs in its own process; wait for its note (bounded).
    for (int i = 0; i < 200 && !std::filesystem::exists(dir / "args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The wait is at most 200 times 25 ms, or five seconds. If the note never came, both strings
    // stay empty and the comparisons fail.
    std::ifstream in(dir / "args");
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    std::filesystem::remove_all(dir);
}

TEST(NativeCalls, OnADesktopTheyAreLoggedAndBadNamesAreRefused) {
    World world;
    Platform& platform = world.GetModule<Platform>();
    LogCapture log;
    platform.CallNative("com.example.engine.SDK", "onShowMore");
    platform.CallNative("com.example.engine.SDK", "onExit");
    // An empty part between two dots makes the class name invalid; in the next call a blank and a
    // semicolon do the same for the method name.
    platform.CallNative("com..SDK", "onExit");
    platform.CallNative("com.example.SDK", "on Exit; rm");
    // The cast to a reference throws if the platform uses another bridge, which ends the test with
    // a clear error.
    auto& bridge = dynamic_cast<DesktopNativeBridge&>(platform.nativeBridge());
    // Refused calls are missing from the list, so the names are checked before the bridge records
    // anything.
    EXPECT_EQ(bridge.calls(), (std::vector<std::string>{"com.example.engine.SDK.onShowMore", "com.example.engine.SDK.onExit"}));
    EXPECT_TRUE(log.Contains("native call com.example.engine.SDK.onShowMore"));
    EXPECT_EQ(log.Count("refused a native call"), 0);
    EXPECT_TRUE(log.Contains("refused a native call to \"com..SDK\""));
}

// Quits from Update and records whether the rest of the frame still ran.
class PlatformTestQuitter : public Behaviour {
public:
    // Switched on by the test between two frames, so the frame that quits is known exactly.
    bool quitNow = false;
    int updates = 0, lateUpdates = 0;
    void Update() override {
        ++updates;
        if (quitNow) world().GetModule<Platform>().Quit();
    }
    void LateUpdate() override { ++lateUpdates; }
};

}  // namespace
// The unnamed namespace is closed for the registration and opened again after it; the class can
// still be used by its plain name.
MORVA_REGISTER(PlatformTestQuitter, Behaviour)
namespace {

TEST(Quitting, TakesEffectAfterTheCurrentFrame) {
    World world;
    auto* q = world.CreateObject("Menu")->AddComponent<PlatformTestQuitter>();
    world.Step(kFrame);
    EXPECT_FALSE(world.quitRequested());
    q->quitNow = true;
    world.Step(kFrame);
    EXPECT_TRUE(world.quitRequested());
    // One LateUpdate from the ordinary frame and one from the frame whose Update called Quit.
    EXPECT_EQ(q->lateUpdates, 2) << "the frame that asked finished";
}

}  // namespace
}  // namespace morva
