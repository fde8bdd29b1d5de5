/*
 * Connects the game to what lies outside it: web addresses, native calls, quitting and ads.
 * Platform chooses its URL opener once, in the constructor, from a process-wide flag, so
 * SetWindowed has to be called before the module is created. Requests are checked before they
 * reach the opener or the bridge. The module keeps its own copy of the ad options, from which a
 * service is made on first use or when the kind changes, and InputPhase drives that service.
 */
#include "engine/platform/platform.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <atomic>

#include "engine/core/log.h"

namespace morva {

namespace {

std::atomic<bool> g_windowed{false};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A dotted name of letters, digits, '_' and '$' ("com.example.Sdk"), or a plain one ("onExit").
bool IsNativeName(std::string_view name, bool dotted) {
    if (name.empty() || name.size() > 256) return false;
    // True at the start of each dotted part, where neither a digit nor another dot may stand:
    // "a.b1" passes, while "a..b" and "a.1b" fail.
    bool atStart = true;
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        bool digit = c >= '0' && c <= '9';
        if (c == '.' && dotted && !atStart) {
            atStart = true;
            continue;
        }
        if (!(letter || (digit && !atStart))) return false;
        atStart = false;
    }
    // Still at a start here means the name ended in a dot, as in "com.".
    return !atStart;
}

}  // namespace

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn(std::string("could not open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool LogUrlOpener::Open(const std::string& url) {
    Log::Info("open url: " + url);
    return true;
}

void DesktopNativeBridge::CallStatic(const std::string& className, const std::string& method) {
    calls_.push_back(className + "." + method);
    Log::Info("native call " + className + "." + method + " (no native code on this platform)");
}

void Platform::SetWindowed(bool windowed) { g_windowed = windowed; }
bool Platform::windowed() { return g_windowed; }

Platform::Platform(World& world)
    : world_(world), bridge_(std::make_unique<DesktopNativeBridge>()), headless_(!g_windowed) {
    if (g_windowed)
        urlOpener_ = std::make_unique<SdlUrlOpener>();
    else
        urlOpener_ = std::make_unique<LogUrlOpener>();
    // Without a window there is no one to press the close button, so cards close by themselves.
    adOptions_.autoClose = headless_;
}

Platform::~Platform() = default;

void Platform::InputPhase() {
    if (!ads_) return;
    // Ticking first lets a load that finishes now reach its handler in the same phase.
    ads_->Tick(world_.unscaledTime());
    ads_->DeliverEvents();
}

bool Platform::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;  // no host
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // be refused as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Platform::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn("refused to open \"" + std::string(url.substr(0, 200)) +
                  "\": only http:// and https:// addresses without spaces or control characters are opened");
        return false;
    }
    return urlOpener_->Open(std::string(url));
}

void Platform::Quit() { world_.Quit(); }

void Platform::CallNative(std::string_view className, std::string_view method) {
    if (!IsNativeName(className, true) || !IsNativeName(method, false)) {
        Log::Warn("refused a native call to \"" + std::string(className.substr(0, 100)) + "\".\"" +
                  std::string(method.substr(0, 100)) + "\": names are letters, digits and '_' (classes dotted)");
        return;
    }
    bridge_->CallStatic(std::string(className), std::string(method));
}

AdService& Platform::ads() {
    if (!ads_) ads_ = AdService::Make(AdService::Kind::Offline, world_, adOptions_);
    return *ads_;
}

void Platform::UseAdService(AdService::Kind kind) {
    // Asking for the same kind keeps the running service along with its ads and queued events.
    if (ads_ && ads_->kind() == kind) return;
    // Read before `ads_` is replaced below. The app id and the initialized state carry over to the
    // new service; ads do not.
    std::string appId = ads_ ? ads_->appId() : std::string();
    bool init = ads_ && ads_->initialized();
    ads_ = AdService::Make(kind, world_, adOptions_);
    if (init) ads_->Initialize(appId);
}

void Platform::SetHeadless(bool headless) {
    headless_ = headless;
    adOptions_.autoClose = headless;
    // The service works on its own copy of the options, so both copies have to change.
    if (ads_) ads_->options().autoClose = headless;
}

void Platform::Configure(const PlatformSettings& s) {
    // An empty identifier keeps the current one.
    if (!s.appIdentifier.empty()) appIdentifier_ = s.appIdentifier;
    // Negative times become zero: a load then finishes at the next tick, while a zero auto-close
    // time means a card does not close by itself.
    adOptions_.loadSeconds = s.adLoadSeconds < 0 ? 0 : s.adLoadSeconds;
    adOptions_.autoCloseSeconds = s.adAutoCloseSeconds < 0 ? 0 : s.adAutoCloseSeconds;
    adOptions_.cardTemplate = s.adCardTemplate;
    adOptions_.cardText = s.adCardText;
    // Done before the switch below, because a service of the same kind is kept and would otherwise
    // miss the new settings.
    if (ads_) ads_->options() = adOptions_;
    UseAdService(s.adService == AdServiceChoice::Offline ? AdService::Kind::Offline : AdService::Kind::NoNetwork);
}

void PlatformSettings::EngineAwake() { world().GetModule<Platform>().Configure(*this); }

void PlatformSettings::Reflect(TypeBuilder<PlatformSettings>& t) {
    t.Field("appIdentifier", &PlatformSettings::appIdentifier)
        .Field("adService", &PlatformSettings::adService)
        .Field("adLoadSeconds", &PlatformSettings::adLoadSeconds)
        .Field("adAutoCloseSeconds", &PlatformSettings::adAutoCloseSeconds)
        .Field("adCardTemplate", &PlatformSettings::adCardTemplate)
        .Field("adCardText", &PlatformSettings::adCardText);
}

MORVA_REGISTER(PlatformSettings, Component)

}  // namespace morva
