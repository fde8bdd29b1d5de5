/*
 * Runs each ad through its states and shows it as ordinary game objects. Ad's methods check the
 * current state and pass the work to AdService, which sets times, builds or destroys the card and
 * queues events. Tick completes loads and closes cards as time passes, and DeliverEvents later
 * runs the game's handlers from the queue. An ad owns a share of its service while the service
 * keeps weak pointers to its ads, so the two do not keep each other alive.
 */
#include "engine/platform/ads.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace morva {

namespace {

// Cards cover every canvas of the game.
constexpr int kCardSortOrder = 32000;

RectTransform* AddRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto* r = o.AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

}  // namespace

// ---------------- Ad ----------------

Ad::Ad(std::shared_ptr<AdService> service, AdFormat format, std::string unitId)
    : service_(std::move(service)), format_(format), unitId_(std::move(unitId)) {}

void Ad::Load() {
    // Only an idle or failed ad gets past this test, so a failed load can be retried and a running
    // one is not restarted.
    if (state_ == State::Destroyed || state_ == State::Loading || IsLoaded() || state_ == State::Showing) return;
    service_->StartLoad(*this);
}

void Ad::Show() {
    if (state_ == State::Destroyed) return;
    // A banner that is not loaded yet remembers the wish, and Tick shows it when a load succeeds.
    // The wish survives a failed load, but Show does not start a load itself.
    if (format_ == AdFormat::Banner) {
        if (state_ == State::Loaded) service_->ShowAd(*this);
        else showWhenLoaded_ = true;
        return;
    }
    if (state_ != State::Loaded) {
        Log::WarnOnce("ad for unit \"" + unitId_ + "\" was shown before it loaded; nothing is shown");
        return;
    }
    service_->ShowAd(*this);
}

void Ad::Hide() {
    // Cancels a pending Show too, so a banner hidden while loading does not appear when the load
    // ends.
    showWhenLoaded_ = false;
    if (format_ == AdFormat::Banner && state_ == State::Showing) {
        // Without notify, CloseCard posts no event and leaves the state alone, so it is set here.
        // Back in Loaded, the banner can be shown again without a new load.
        service_->CloseCard(*this, false);
        state_ = State::Loaded;
    }
}

void Ad::Destroy() {
    if (state_ == State::Destroyed) return;
    service_->CloseCard(*this, false);
    // DeliverEvents skips destroyed ads, so events already queued for this one are dropped.
    state_ = State::Destroyed;
}

// ---------------- AdService ----------------

std::shared_ptr<AdService> AdService::Make(Kind kind, World& world, AdServiceOptions options) {
    // The constructor is protected, which rules out make_shared. The service must be owned by a
    // shared_ptr because Create calls shared_from_this().
    return std::shared_ptr<AdService>(new AdService(kind, world, std::move(options)));
}

AdService::AdService(Kind kind, World& world, AdServiceOptions options) : kind_(kind), world_(world), options_(std::move(options)) {}

AdService::~AdService() = default;

void AdService::Initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
}

std::shared_ptr<Ad> AdService::Create(AdFormat format, const std::string& unitId) {
    std::shared_ptr<Ad> ad(new Ad(shared_from_this(), format, unitId));
    // Clears out entries of ads nobody holds any more, so the list does not grow with every ad
    // ever made.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<Ad> AdService::CreateInterstitial(const std::string& unitId) { return Create(AdFormat::Interstitial, unitId); }
std::shared_ptr<Ad> AdService::CreateBanner(const std::string& unitId) { return Create(AdFormat::Banner, unitId); }
std::shared_ptr<Ad> AdService::CreateRewarded(const std::string& unitId) { return Create(AdFormat::Rewarded, unitId); }

std::shared_ptr<Ad> AdService::Shared(Ad& ad) {
    // Finds the owning pointer by address, since Ad itself cannot produce one.
    for (auto& w : ads_)
        if (auto s = w.lock(); s.get() == &ad) return s;
    return nullptr;
}

void AdService::Post(Ad& ad, EventKind kind, std::string reason) {
    queue_.push_back({Shared(ad), kind, std::move(reason)});
}

void AdService::StartLoad(Ad& ad) {
    ad.state_ = Ad::State::Loading;
    // The delay is read once, when the load starts: at 10.0 s with loadSeconds 0.5 the ad is ready
    // at 10.5, even if the options change meanwhile.
    ad.readyAt_ = world_.unscaledTime() + (kind_ == Kind::Offline ? options_.loadSeconds : options_.failSeconds);
}

void AdService::Tick(double now) {
    // Strong copies keep the ads alive during the loop and leave it unaffected if `ads_` changes
    // while a card is being built.
    std::vector<std::shared_ptr<Ad>> live;
    for (auto& w : ads_)
        if (auto s = w.lock()) live.push_back(s);
    for (auto& ad : live) {
        // The small tolerance lets a time that rounding left a hair short still count: 10.4999995
        // reaches 10.5 in this tick.
        if (ad->state_ == Ad::State::Loading && now + 1e-6 >= ad->readyAt_) {
            if (kind_ == Kind::NoNetwork) {
                ad->state_ = Ad::State::Failed;
                Post(*ad, EventKind::Failed, "no network");
            } else {
                ad->state_ = Ad::State::Loaded;
                Post(*ad, EventKind::Loaded);
                // Comes after posting Loaded, so the game hears loaded before opened.
                if (ad->format_ == AdFormat::Banner && ad->showWhenLoaded_) ShowAd(*ad);
            }
        }
        if (ad->state_ == Ad::State::Showing && ad->format_ != AdFormat::Banner) {
            // A card whose objects a scene load or a script removed counts as closed.
            bool gone = !ad->card_;
            // `closeAt_` is set when the card opens: shown at 20 s with 3 s to run, it closes at
            // 23. Zero seconds turns self-closing off.
            bool timeUp = options_.autoClose && options_.autoCloseSeconds > 0 && now + 1e-6 >= ad->closeAt_;
            if (gone || timeUp) CloseCard(*ad, true);
        }
    }
}

void AdService::ShowAd(Ad& ad) {
    ad.state_ = Ad::State::Showing;
    ad.showWhenLoaded_ = false;
    // Set even when autoClose is off, so switching it on later also closes a card already on
    // screen.
    ad.closeAt_ = world_.unscaledTime() + options_.autoCloseSeconds;
    ad.card_ = BuildCard(ad);
    Post(ad, EventKind::Opened);
}

void AdService::CloseCard(Ad& ad, bool notify) {
    if (GameObject* card = ad.card_.get()) world_.Destroy(card);
    ad.card_ = nullptr;
    // Posting only from Showing makes a second close, such as another click on the same button, do
    // nothing.
    if (!notify || ad.state_ != Ad::State::Showing) return;
    ad.state_ = Ad::State::Idle;  // used up: a new load is needed
    // Earned is queued before Closed, so the reward is known when the closed handler runs. A card
    // that timed out or was removed earns it as well.
    if (ad.format_ == AdFormat::Rewarded) Post(ad, EventKind::Earned);
    Post(ad, EventKind::Closed);
}

GameObject* AdService::BuildCard(Ad& ad) {
    // The click handler holds the ad weakly, so a card does not keep it alive. When the lock
    // succeeds, the ad's own `service_` keeps this service alive, so the captured `this` is still
    // valid.
    std::weak_ptr<Ad> weak = Shared(ad);
    auto onClose = [this, weak] {
        if (auto a = weak.lock()) CloseCard(*a, true);
    };
    if (ad.format_ == AdFormat::Banner) {
        // A strip along the bottom of the screen; it has no close button.
        GameObject* root = world_.CreateObject("AdBanner");
        world_.DontDestroyOnLoad(root);
        // One below the full-screen cards, so an interstitial covers the banner.
        root->AddComponent<Canvas>()->sortOrder = kCardSortOrder - 1;
        GameObject* strip = world_.CreateObject("Strip", root);
        AddRect(*strip, {0.5f, 0}, {0.5f, 0}, {0, 25}, {320, 50});
        strip->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
        GameObject* label = world_.CreateObject("Text", strip);
        label->AddComponent<RectTransform>()->StretchToParent();
        label->AddComponent<Text>()->SetText(options_.cardText);
        return root;
    }
    if (!options_.cardTemplate.empty()) {
        // If the template is not found, a warning is logged and the code falls through to the
        // plain card.
        if (GameObject* tpl = world_.FindTemplate(options_.cardTemplate)) {
            GameObject* card = world_.Instantiate(*tpl);
            world_.DontDestroyOnLoad(card);
            Transform* close = card->transform().Find("Close");
            Button* button = close ? close->gameObject().GetComponent<Button>() : nullptr;
            // A template without the button is still shown; its card then ends by self-closing, by
            // removal or by Destroy.
            if (button)
                button->AddClickHandler(onClose);
            else
                Log::WarnOnce("ad card template \"" + options_.cardTemplate + "\" has no child \"Close\" with a Button");
            return card;
        }
        Log::WarnOnce("ad card template \"" + options_.cardTemplate + "\" is not in the scene; the plain card is shown");
    }
    GameObject* root = world_.CreateObject("AdCard");
    world_.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortOrder = kCardSortOrder;
    GameObject* back = world_.CreateObject("Background", root);
    back->AddComponent<RectTransform>()->StretchToParent();
    back->AddComponent<Image>()->SetColor({0.04f, 0.04f, 0.05f, 1});
    GameObject* title = world_.CreateObject("Text", root);
    AddRect(*title, {0.1f, 0.3f}, {0.9f, 0.7f}, {}, {});
    auto* text = title->AddComponent<Text>();
    text->SetText(options_.cardText);
    text->SetFontSize(48);
    GameObject* close = world_.CreateObject("Close", root);
    AddRect(*close, {1, 1}, {1, 1}, {-60, -60}, {80, 80});
    close->AddComponent<Image>()->SetColor({0.8f, 0.8f, 0.8f, 1});
    close->AddComponent<Button>()->AddClickHandler(onClose);
    GameObject* cross = world_.CreateObject("Text", close);
    cross->AddComponent<RectTransform>()->StretchToParent();
    auto* x = cross->AddComponent<Text>();
    x->SetText("X");
    x->SetColor(Color::Black());
    // Lets a click on the X pass through to the button behind it.
    x->SetRaycastTarget(false);
    return root;
}

GameObject* AdService::currentCard() const {
    for (auto& w : ads_)
        if (auto a = w.lock(); a && a->state_ == Ad::State::Showing && a->format_ != AdFormat::Banner) return a->card_.get();
    return nullptr;
}

void AdService::DeliverEvents() {
    if (delivering_) return;  // a handler that pumps events waits for the next delivery
    delivering_ = true;
    std::vector<Event> events;
    // Swapping leaves `queue_` empty, so whatever the handlers cause is gathered for the next
    // call.
    events.swap(queue_);
    for (Event& e : events) {
        auto ad = e.ad.lock();
        // Checked for each event, so an ad destroyed by one handler gets none of its remaining
        // events in this batch.
        if (!ad || ad->isDestroyed()) continue;
        AdEvents handlers = ad->events;  // a handler may replace them
        // A standard exception costs only the handler that threw it; the loop carries on with the
        // next event.
        try {
            switch (e.kind) {
                case EventKind::Loaded: if (handlers.loaded) handlers.loaded(); break;
                case EventKind::Failed: if (handlers.failed) handlers.failed(e.reason); break;
                case EventKind::Opened: if (handlers.opened) handlers.opened(); break;
                case EventKind::Closed: if (handlers.closed) handlers.closed(); break;
                case EventKind::Earned: if (handlers.earned) handlers.earned(AdReward{}); break;
            }
        } catch (const std::exception& ex) {
            Log::Error(std::string("an ad event handler failed: ") + ex.what());
        }
    }
    delivering_ = false;
}

}  // namespace morva
