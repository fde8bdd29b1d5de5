// The advertising service the game's ad manager talks to: initialise, then
// create interstitial, banner and rewarded ads for ad units, load, show, hide
// and destroy them. What happens to an ad comes back as events (loaded,
// failed, opened, closed, earned) delivered on the main loop by the Platform
// module, never inside the call that caused them: a handler may load or show
// again, and that call's events come on a later delivery.
//
// Two services exist: an offline one, whose ads "load" after a short delay and
// show the game's own full-screen card with a close button (closing by itself
// in headless runs), and one without network, whose loads always fail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace morva {

class World;
class GameObject;

enum class AdFormat { Interstitial, Banner, Rewarded };

struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

// The game's handlers for one ad; each may be left empty.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failed;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdReward&)> earned;
};

class AdService;

// One ad of the service. Hold it as a shared_ptr; Destroy() ends it (its
// pending events are dropped), and so does the service going away.
class Ad {
public:
    enum class State { Idle, Loading, Loaded, Showing, Failed, Destroyed };

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    // Ready to show (an interstitial or rewarded ad is used up by showing it).
    bool IsLoaded() const { return state_ == State::Loaded || (format_ == AdFormat::Banner && state_ == State::Showing); }
    bool isShowing() const { return state_ == State::Showing; }
    bool isDestroyed() const { return state_ == State::Destroyed; }

    // The game's handlers, called on the main loop.
    AdEvents events;

    // Starts loading (again); a loaded ad stays loaded.
    void Load();
    // Interstitial and rewarded: covers the screen with the ad if it has loaded, else does nothing.
    // Banner: shows it once it has loaded (at once if it has).
    void Show();
    // Banner: hides it, keeping it loaded.
    void Hide();
    void Destroy();

private:
    friend class AdService;
    Ad(std::shared_ptr<AdService> service, AdFormat format, std::string unitId);
    std::shared_ptr<AdService> service_;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    bool showWhenLoaded_ = false;  // a banner asked to show before it loaded
    double readyAt_ = 0;           // when a load finishes (unscaled seconds)
    double closeAt_ = 0;           // when a shown card closes by itself
    Ref<GameObject> card_;         // the full-screen card while it shows
    int cardHandler_ = 0;
};

// Settings of the offline card and the delays; the scene's PlatformSettings fills them.
struct AdServiceOptions {
    double loadSeconds = 0.5;       // offline: how long a load takes
    double failSeconds = 1.0;       // no network: how long until a load fails
    double autoCloseSeconds = 3.0;  // how long a card shows when it closes by itself (0: never)
    bool autoClose = false;         // headless runs close cards by themselves
    std::string cardTemplate;       // template to show as the card (with a Button named "Close"); "" builds one
    std::string cardText = "Advertisement";
};

class AdService : public std::enable_shared_from_this<AdService> {
public:
    enum class Kind { Offline, NoNetwork };

    static std::shared_ptr<AdService> Make(Kind kind, World& world, AdServiceOptions options);
    virtual ~AdService();
    Kind kind() const { return kind_; }
    AdServiceOptions& options() { return options_; }

    // Starts the service for the app; ads may be created before, as with the real services.
    void Initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    std::shared_ptr<Ad> CreateInterstitial(const std::string& unitId);
    // A banner of the standard size along the bottom of the screen.
    std::shared_ptr<Ad> CreateBanner(const std::string& unitId);
    std::shared_ptr<Ad> CreateRewarded(const std::string& unitId);

    // Advances loads and self-closing cards to `now` (unscaled seconds).
    void Tick(double now);
    // Calls the handlers of every event posted so far; events posted meanwhile wait for the next call.
    void DeliverEvents();
    size_t pendingEvents() const { return queue_.size(); }
    // The card shown now, or nullptr.
    GameObject* currentCard() const;

protected:
    AdService(Kind kind, World& world, AdServiceOptions options);

private:
    friend class Ad;
    enum class EventKind { Loaded, Failed, Opened, Closed, Earned };
    struct Event {
        std::weak_ptr<Ad> ad;
        EventKind kind;
        std::string reason;
    };
    std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId);
    void Post(Ad& ad, EventKind kind, std::string reason = {});
    std::shared_ptr<Ad> Shared(Ad& ad);
    void StartLoad(Ad& ad);
    void ShowAd(Ad& ad);
    void CloseCard(Ad& ad, bool notify);
    GameObject* BuildCard(Ad& ad);

    Kind kind_;
    World& world_;
    AdServiceOptions options_;
    bool initialized_ = false;
    std::string appId_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::vector<Event> queue_;
    bool delivering_ = false;
};

}  // namespace morva
