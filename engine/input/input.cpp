/*
 * Turns queued raw events into one snapshot per frame of touches, keys, mouse movement and axes.
 * InputPhase first clears what lasted only for the previous frame, then ticks the script player,
 * then applies the queue in order, holding back events that would hide a press or release.
 * Acceleration and gamepad sticks bypass the queue and keep their last value. Axes are summed on
 * demand from keys, sticks and two tables of shares per source, one lasting and one emptied each
 * frame.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_script.h"

namespace morva {

namespace {

// Indexed by Key value, so the order must follow the enum; the assertion below catches a wrong
// count but not two swapped names. Some names differ from their enumerators, such as "Shift" for
// LeftShift.
constexpr const char* kKeyNames[] = {"W",     "A",      "S",     "D",      "Up",        "Down",
                                     "Left",  "Right",  "Space", "Return", "Escape",    "Back",
                                     "Shift", "Control", "E",    "F",      "Q",         "Tab",
                                     "RightControl", "C", "R", "H", "MouseLeft"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<int>(Key::Count));

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* KeyName(Key key) { return kKeyNames[static_cast<int>(key)]; }

Input::Input(World& world) : world_(world) {}
// Defined here because the header only forward-declares InputScriptPlayer, and destroying the
// unique_ptr needs the complete type.
Input::~Input() = default;

void Input::SetScreenSize(Vec2 size) {
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(size.x >= 1 && size.y >= 1)) {
        Log::Warn("Input: ignored a screen size below 1x1 pixels");
        return;
    }
    screenSize_ = size;
}

// Key::W merely fills the slot in events that are not key events; the key is read only for
// KeyEvent.
void Input::FeedTouchDown(int fingerId, Vec2 position) { queue_.push_back({Event::TouchDown, fingerId, position, {}, Key::W, true}); }
void Input::FeedTouchMove(int fingerId, Vec2 position) { queue_.push_back({Event::TouchMove, fingerId, position, {}, Key::W, true}); }
void Input::FeedTouchUp(int fingerId, Vec2 position) { queue_.push_back({Event::TouchUp, fingerId, position, {}, Key::W, false}); }
void Input::FeedTouchCancel(int fingerId) { queue_.push_back({Event::TouchCancel, fingerId, {}, {}, Key::W, false}); }
void Input::FeedMouseButton(bool down, Vec2 position) { queue_.push_back({Event::MouseButton, 0, position, {}, Key::W, down}); }
void Input::FeedMouseMove(Vec2 position, Vec2 delta) { queue_.push_back({Event::MouseMove, 0, position, delta, Key::W, false}); }
void Input::FeedKey(Key key, bool down) { queue_.push_back({Event::KeyEvent, 0, {}, {}, key, down}); }
void Input::FeedAcceleration(Vec3 acceleration) { acceleration_ = acceleration; }
void Input::FeedGamepadSticks(Vec2 move, Vec2 look) {
    gamepadMove_ = move;
    gamepadLook_ = look;
    // Only a deflected stick claims the device, so a centred controller that keeps reporting does
    // not take over from keys or touch.
    if (move.x != 0 || move.y != 0 || look.x != 0 || look.y != 0) device_ = InputDevice::Gamepad;
}
void Input::FeedGamepadButton(Key key, bool down) {
    Event e{Event::KeyEvent, 0, {}, {}, key, down};
    e.gamepad = true;
    queue_.push_back(e);
}

void Input::SetMouseFeedsTouch(bool on) {
    // The cancel goes through the queue, so scripts see a Canceled phase in a later frame, and it
    // does not count as a tap.
    if (!on && mouseFeedsTouch_ && FindTouch(kMouseFingerId)) FeedTouchCancel(kMouseFingerId);
    mouseFeedsTouch_ = on;
}

void Input::SetSafeInsets(Insets insets) {
    auto fine = [](float v) { return v >= 0 && v < 1e5f; };
    if (!fine(insets.left) || !fine(insets.right) || !fine(insets.top) || !fine(insets.bottom)) {
        Log::Warn("Input: ignored safe-area margins below zero or beyond the screen");
        return;
    }
    safeInsets_ = insets;
}

void Input::SetTouchscreenDevice(bool on) {
    touchscreen_ = on;
    device_ = on ? InputDevice::Touch : InputDevice::KeyboardMouse;
}

// A touch that ended this frame is still found here until the next BeginFrame removes it.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Finished touches stay listed for the frame in which they end, so that scripts can see the
    // final phase, and go only now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Only the press and release edges are cleared; keys_ keeps its state, so a held key stays
    // down across frames.
    std::fill(std::begin(pressed_), std::end(pressed_), false);
    std::fill(std::begin(released_), std::end(released_), false);
    mouseDelta_ = {};
    frameSources_.clear();
}

void Input::InputPhase() {
    BeginFrame();
    // Ticks after the clearing and before the queue is taken, so events the player feeds are
    // handled in this same frame and its one-frame axis shares survive.
    if (player_) player_->Tick(*this, world_.unscaledTime());

    // Events that would end a touch in the frame it began (or press and release
    // a key at once) wait for the next frame, so every press is seen.
    std::vector<Event> later;
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) {
        bool defer = false;
        // Take down, up, down of one key fed in a single frame. The first down applies, the up
        // waits because the key was just pressed, and the last down waits behind it. The next
        // frame applies the up and defers the down again, which lands in the third frame.
        if (!later.empty()) {
            // Keep the order of a finger's or a key's events once one of them was deferred.
            for (const Event& l : later)
                if ((e.kind == Event::KeyEvent && l.kind == Event::KeyEvent && l.key == e.key) ||
                    (e.kind != Event::KeyEvent && l.kind != Event::KeyEvent && l.finger == e.finger &&
                     (l.kind == Event::MouseButton) == (e.kind == Event::MouseButton)))
                    defer = true;
        }
        if (!defer) {
            if (e.kind == Event::TouchUp || e.kind == Event::TouchCancel) {
                const Touch* t = FindTouch(e.finger);
                // Began can only come from this phase, since BeginFrame made older touches
                // Stationary. An up for an unknown finger is not held back and changes no touch.
                defer = t && t->phase == TouchPhase::Began;
            } else if (e.kind == Event::MouseButton && !e.down) {
                const Touch* t = FindTouch(kMouseFingerId);
                defer = t && t->phase == TouchPhase::Began;
            } else if (e.kind == Event::KeyEvent) {
                int k = static_cast<int>(e.key);
                defer = (e.down && released_[k]) || (!e.down && pressed_[k]);
            }
        }
        if (defer)
            later.push_back(e);
        else
            Apply(e);
    }
    // Anything fed while applying (none today) goes after the deferred events.
    later.insert(later.end(), queue_.begin(), queue_.end());
    queue_.swap(later);
}

void Input::Apply(const Event& e) {
    // Unscaled time keeps the double-tap window the same when the game is slowed or paused.
    const double now = world_.unscaledTime();
    auto down = [&](int finger, Vec2 p) {
        if (FindTouch(finger)) return;  // a second down for a finger already down
        Touch t;
        t.fingerId = finger;
        t.position = t.startPosition = p;
        t.phase = TouchPhase::Began;
        bool near = (p - lastTap_.position).Length() <= kMultiTapPixels;
        // The gap runs from the last release to this press: released at 2.0 s and pressed at 2.3 s
        // nearby gives count 2, pressed at 2.5 s gives 1. The tiny slack lets a gap right at the
        // limit count despite rounding.
        t.tapCount = (now - lastTap_.time <= kMultiTapSeconds + 1e-6 && near) ? lastTap_.count + 1 : 1;
        touches_.push_back(t);
    };
    auto move = [&](int finger, Vec2 p) {
        for (Touch& t : touches_)
            if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
                // Adds up over several moves in one frame: x going 10, 14, 20 leaves a delta of
                // 10, not 6.
                t.deltaPosition = t.deltaPosition + (p - t.position);
                t.position = p;
                // A touch that began this frame keeps Began even when it moves, so its start is
                // not hidden from scripts; the delta still grows.
                if (t.phase != TouchPhase::Began && (t.deltaPosition.x != 0 || t.deltaPosition.y != 0))
                    t.phase = TouchPhase::Moved;
            }
    };
    auto up = [&](int finger, Vec2 p, bool cancel) {
        for (Touch& t : touches_)
            if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
                if (!cancel) {
                    t.deltaPosition = t.deltaPosition + (p - t.position);
                    t.position = p;
                }
                t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                // The count is stored with the release, so a third quick tap continues to 3. A
                // cancelled touch leaves the previous tap in place.
                if (!cancel) lastTap_ = {now, t.position, t.tapCount};
            }
    };
    switch (e.kind) {
        case Event::TouchDown:
            device_ = InputDevice::Touch;
            down(e.finger, e.position);
            break;
        case Event::TouchMove: move(e.finger, e.position); break;
        case Event::TouchUp: up(e.finger, e.position, false); break;
        case Event::TouchCancel: up(e.finger, {}, true); break;
        case Event::MouseButton: {
            device_ = InputDevice::KeyboardMouse;
            mousePosition_ = e.position;
            mouseDown_ = e.down;
            // A captured mouse's button fires; it presses nothing on the screen.
            const int fire = static_cast<int>(Key::MouseLeft);
            if (e.down && mouseLook_ && !keys_[fire]) {
                pressed_[fire] = keys_[fire] = true;
            } else if (!e.down && keys_[fire]) {
                // Release does not ask for capture, so letting go after the pointer was freed
                // still lifts the fire key instead of leaving it held.
                keys_[fire] = false;
                released_[fire] = true;
            }
            if (mouseFeedsTouch_) {
                if (e.down)
                    down(kMouseFingerId, e.position);
                else
                    up(kMouseFingerId, e.position, false);
            }
            break;
        }
        case Event::MouseMove:
            // A move event without motion updates the position but does not switch the device.
            if (e.delta.x != 0 || e.delta.y != 0) device_ = InputDevice::KeyboardMouse;
            mousePosition_ = e.position;
            mouseDelta_ = mouseDelta_ + e.delta;
            if (mouseDown_ && mouseFeedsTouch_) move(kMouseFingerId, e.position);
            break;
        case Event::KeyEvent: {
            int k = static_cast<int>(e.key);
            if (e.down) device_ = e.gamepad ? InputDevice::Gamepad : InputDevice::KeyboardMouse;
            // Edges need a real change of state, so repeated downs for a held key give one press,
            // and an up for a key that is not held gives no release.
            if (e.down && !keys_[k]) pressed_[k] = true;
            if (!e.down && keys_[k]) released_[k] = true;
            keys_[k] = e.down;
            break;
        }
    }
}

float Input::GetAxis(std::string_view name) const {
    float v = 0;
    auto key = [&](Key k) { return IsKeyDown(k) ? 1.0f : 0.0f; };
    if (name == Axis::kVertical) {
        // Each pair is capped at 1 before subtracting, so W and Up together against S cancel to 0
        // instead of leaving 1.
        v += std::min(1.0f, key(Key::W) + key(Key::Up)) - std::min(1.0f, key(Key::S) + key(Key::Down));
        v += gamepadMove_.y;
    } else if (name == Axis::kHorizontal) {
        v += std::min(1.0f, key(Key::D) + key(Key::Right)) - std::min(1.0f, key(Key::A) + key(Key::Left));
        v += gamepadMove_.x;
    } else if (name == Axis::kMouseX) {
        v += gamepadLook_.x;
    } else if (name == Axis::kMouseY) {
        v += gamepadLook_.y;
    }
    // Any name is accepted here; one without shares or built-in keys yields 0. Shares may exceed
    // the range together, and only the final sum is clamped: W with a share of -0.4 gives 0.6.
    for (auto* table : {&sources_, &frameSources_})
        if (auto it = table->find(name); it != table->end())
            for (auto& [source, value] : it->second) v += value;
    return Clamp(v, -1.0f, 1.0f);
}

void Input::SetAxisSource(std::string_view axis, const void* source, float value) {
    auto it = sources_.find(axis);
    if (it == sources_.end()) it = sources_.emplace(std::string(axis), std::map<const void*, float>{}).first;
    // Setting again replaces this source's share instead of adding to it. The pointer serves only
    // as a map key and is not dereferenced, but its share stays until ClearAxisSource removes it.
    it->second[source] = value;
}

void Input::ClearAxisSource(const void* source) {
    for (auto& [axis, values] : sources_) values.erase(source);
    for (auto& [axis, values] : frameSources_) values.erase(source);
}

void Input::SetAxisSourceThisFrame(std::string_view axis, const void* source, float value) {
    // Shares set here last until the next BeginFrame empties the table.
    auto it = frameSources_.find(axis);
    if (it == frameSources_.end()) it = frameSources_.emplace(std::string(axis), std::map<const void*, float>{}).first;
    it->second[source] = value;
}

void Input::Play(InputScript script) {
    // The old player's shares are keyed by its address, so they must go before it is destroyed;
    // otherwise they would keep pushing their axes.
    if (player_) ClearAxisSource(player_.get());
    player_ = std::make_unique<InputScriptPlayer>(std::move(script), world_.unscaledTime());
}

bool Input::isPlayingScript() const { return player_ && !player_->finished(); }

std::optional<Vec2> Input::LocateControl(std::string_view name) const {
    // Calling an empty std::function would throw, so no locator simply means no control was found.
    if (!locator_) return std::nullopt;
    return locator_(name);
}

}  // namespace morva
