// Services of the device the game runs on: the advertising service, opening a
// web address in the system browser, the app's own identifier, quitting after
// the current frame, and calls into native code by class and method name.
//
// Which backends serve them is decided once per process: a windowed run
// opens addresses through SDL (which starts the desktop's opener directly with
// the address as its one argument, never through a shell); a headless run
// only logs them. Tests inject their own backends. The scene's PlatformSettings
// component sets the identifiers and which advertising service to use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/ads.h"
#include "engine/ui/ui_fields.h"

namespace morva {

// Opens a web address outside the game.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false when the address could not be handed over.
    virtual bool Open(const std::string& url) = 0;
};

// The real one: SDL's URL call.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Headless runs: writes "open url: ADDRESS" to the log and opens nothing.
class LogUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Calls static methods of native classes (the phone's platform code).
class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual void CallStatic(const std::string& className, const std::string& method) = 0;
};

// A desktop has no native classes: the call is logged and recorded.
class DesktopNativeBridge : public NativeBridge {
public:
    void CallStatic(const std::string& className, const std::string& method) override;
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;  // "class.method"
};

enum class AdServiceChoice { Offline, NoNetwork };
template <>
struct EnumNames<AdServiceChoice> {
    static constexpr std::array<std::pair<AdServiceChoice, const char*>, 2> kNames{
        {{AdServiceChoice::Offline, "offline"}, {AdServiceChoice::NoNetwork, "none"}}};
};
MORVA_ENUM_FIELD(AdServiceChoice)

class PlatformSettings;

class Platform : public Module {
public:
    // Longest web address handed to the browser.
    static constexpr size_t kMaxUrlLength = 2048;

    // Whether this process shows a window (set once by the program at start); headless by default.
    static void SetWindowed(bool windowed);
    static bool windowed();

    explicit Platform(World& world);
    ~Platform() override;
    int order() const override { return -800; }  // ad events arrive before Update
    void InputPhase() override;

    // --- web addresses ---
    // Opens an http or https address in the system browser. Anything else (other
    // schemes, spaces or control characters, over kMaxUrlLength) is refused with a warning.
    bool OpenUrl(std::string_view url);
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpener_ = std::move(opener); }
    // True when the address may be handed to a browser.
    static bool IsOpenableUrl(std::string_view url);

    // --- the app ---
    // The app's own identifier (its store name, "org.example.game"), from the scene's settings.
    const std::string& appIdentifier() const { return appIdentifier_; }
    void SetAppIdentifier(std::string id) { appIdentifier_ = std::move(id); }
    // Ends the program after the current frame (headless runs and tests read world.quitRequested()).
    void Quit();

    // --- native code ---
    // Calls a static method without arguments of a native class ("com.example.Sdk", "onExit").
    void CallNative(std::string_view className, std::string_view method);
    void SetNativeBridge(std::unique_ptr<NativeBridge> bridge) { bridge_ = std::move(bridge); }
    NativeBridge& nativeBridge() { return *bridge_; }

    // --- advertising ---
    // The service chosen by the scene's settings (offline unless told otherwise).
    AdService& ads();
    // Replaces the service; ads made by the old one keep working on their own.
    void UseAdService(AdService::Kind kind);
    // Headless runs close ad cards by themselves.
    bool headless() const { return headless_; }
    void SetHeadless(bool headless);

    // Called by PlatformSettings when it comes alive.
    void Configure(const PlatformSettings& settings);

private:
    World& world_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<NativeBridge> bridge_;
    std::shared_ptr<AdService> ads_;
    AdServiceOptions adOptions_;
    std::string appIdentifier_;
    bool headless_;
};

// The scene's platform settings (one object in the first scene, kept across loads by the scene).
class PlatformSettings : public Component {
public:
    std::string appIdentifier;
    AdServiceChoice adService = AdServiceChoice::Offline;
    // Seconds an offline ad takes to load; how long a card shows before it closes by itself headless.
    float adLoadSeconds = 0.5f;
    float adAutoCloseSeconds = 3.0f;
    // A template shown as the ad card (it needs a child "Close" with a Button); empty builds a plain card.
    std::string adCardTemplate;
    std::string adCardText = "Advertisement";

    static void Reflect(TypeBuilder<PlatformSettings>& t);

protected:
    void EngineAwake() override;
};

}  // namespace morva
