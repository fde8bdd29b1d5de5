// What the player's fingers, keys and device tilt are doing this frame: the
// touches with their phases, the keyboard, the Back key, the accelerometer and
// the named axes ("Vertical", "Horizontal", "Mouse X", "Mouse Y") that the
// movement and look scripts read.
//
// Whatever produces input (the window layer, a scripted replay, a test) feeds
// events with the Feed* calls at any time; the module applies them at the
// start of the world's input phase, so every script of a frame sees one
// consistent snapshot. Screen positions are logical pixels with the origin at
// the bottom-left corner and y up; the logical screen is settable so that
// headless runs lay out and scale exactly as a window of that size would.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace morva {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (or the mouse's left button on a desktop).
struct Touch {
    int fingerId = 0;
    Vec2 position;       // logical pixels, bottom-left origin
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;    // 2 for the second quick tap at about the same place
    Vec2 startPosition;  // where the finger came down
};

// Keys the game reads; the window layer maps its key codes onto these.
enum class Key {
    W, A, S, D, Up, Down, Left, Right, Space, Return, Escape, Back,
    LeftShift, LeftControl, E, F, Q, Tab, RightControl, C, R, H,
    MouseLeft,  // the left mouse button while the mouse is captured for looking (fire)
    Count
};

// What the player plays with; the on-screen touch controls show only for Touch.
enum class InputDevice { KeyboardMouse, Gamepad, Touch };

// Key by its name in scripted input ("W", "Escape", "Up"…); nullopt when unknown.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Names of the four axes the touch-controls kit, the keyboard and the mouse feed.
namespace Axis {
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";
}  // namespace Axis

class InputScriptPlayer;
struct InputScript;

class Input : public Module {
public:
    // The finger id the mouse's left button uses when it feeds a touch.
    static constexpr int kMouseFingerId = 1000;
    // Seconds (unscaled) and logical pixels within which a second tap counts as a double tap.
    static constexpr float kMultiTapSeconds = 0.4f;
    static constexpr float kMultiTapPixels = 60.0f;

    explicit Input(World& world);
    ~Input() override;
    int order() const override { return -1000; }  // before the UI routes touches
    void InputPhase() override;

    // --- the logical screen ---
    Vec2 screenSize() const { return screenSize_; }
    float screenWidth() const { return screenSize_.x; }
    float screenHeight() const { return screenSize_.y; }
    // Sets the logical screen in pixels (a window resize, or a test's phone shape).
    void SetScreenSize(Vec2 size);

    // --- feeding (window layer, scripted input, tests) ---
    void FeedTouchDown(int fingerId, Vec2 position);
    void FeedTouchMove(int fingerId, Vec2 position);
    void FeedTouchUp(int fingerId, Vec2 position);
    void FeedTouchCancel(int fingerId);
    // The mouse's left button and position; on a desktop it feeds touch kMouseFingerId.
    void FeedMouseButton(bool down, Vec2 position);
    void FeedMouseMove(Vec2 position, Vec2 delta);
    void FeedKey(Key key, bool down);
    // Device acceleration in g (zero on a desktop).
    void FeedAcceleration(Vec3 acceleration);
    // Left stick of a game controller, each in [-1, 1] (x right, y up); the right stick looks.
    void FeedGamepadSticks(Vec2 move, Vec2 look);
    // A game controller's button, fed as the key it stands for (A jumps as Space does…).
    void FeedGamepadButton(Key key, bool down);
    // Mouse motion turns the view only while the window has captured the pointer.
    void SetMouseLook(bool captured) { mouseLook_ = captured; }
    // Whether the mouse's left button feeds a touch (on by default); switching it off
    // while the button is down ends that touch, so no finger stays held.
    void SetMouseFeedsTouch(bool on);

    // --- touches ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch with this finger id this frame, or nullptr.
    const Touch* FindTouch(int fingerId) const;

    // --- keys ---
    bool IsKeyDown(Key key) const { return keys_[static_cast<int>(key)]; }
    bool IsKeyPressed(Key key) const { return pressed_[static_cast<int>(key)]; }
    bool IsKeyReleased(Key key) const { return released_[static_cast<int>(key)]; }
    // The Back key (Escape on a desktop) went down this frame.
    bool IsBackPressed() const { return IsKeyPressed(Key::Back) || IsKeyPressed(Key::Escape); }

    // --- device ---
    Vec3 acceleration() const { return acceleration_; }
    Vec2 mousePosition() const { return mousePosition_; }
    // Logical pixels the captured mouse moved this frame (x right, y up); zero while not
    // captured. Look scripts turn by it directly, so a movement turns the same angle at any
    // speed and frame rate (it is not one of the clamped axes).
    Vec2 mouseLookDelta() const { return mouseLook_ ? mouseDelta_ : Vec2{}; }

    // --- the input in use ---
    // The device of the latest input: keys or mouse, a game controller, or fingers.
    InputDevice device() const { return device_; }
    // On a touchscreen device the player starts on touch; elsewhere on keys and mouse.
    void SetTouchscreenDevice(bool on);
    bool touchscreenDevice() const { return touchscreen_; }
    // The on-screen touch controls show while fingers are the input in use.
    bool touchControlsShown() const { return device_ == InputDevice::Touch; }

    // --- the safe area ---
    // Margins of the screen that rounded corners, a camera cut-out or system bars
    // cover, in logical pixels (zero on a desktop); the platform sets them.
    struct Insets {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    void SetSafeInsets(Insets insets);
    Insets safeInsets() const { return safeInsets_; }

    // --- axes ---
    // A named axis in [-1, 1]: the sum of its sources (kit, keys, mouse, gamepad, replay), clamped.
    float GetAxis(std::string_view name) const;
    // Sets one source's share of an axis until it is set again or cleared (the stick, the look area).
    void SetAxisSource(std::string_view axis, const void* source, float value);
    void ClearAxisSource(const void* source);
    // Sets one source's share of an axis for this frame only (a swipe's movement this frame).
    void SetAxisSourceThisFrame(std::string_view axis, const void* source, float value);

    // --- scripted input ---
    // Replays a script from now on; it replaces any script already playing.
    void Play(InputScript script);
    bool isPlayingScript() const;
    // Finds where a named on-screen control is, for taps by name; installed by the UI.
    using ControlLocator = std::function<std::optional<Vec2>(std::string_view name)>;
    void SetControlLocator(ControlLocator locator) { locator_ = std::move(locator); }
    std::optional<Vec2> LocateControl(std::string_view name) const;

private:
    struct Event {
        enum Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseButton, MouseMove, KeyEvent } kind;
        int finger = 0;
        Vec2 position, delta;
        Key key = Key::W;
        bool down = false;
        bool gamepad = false;  // a key event from a controller button
    };
    void Apply(const Event& e);
    void BeginFrame();

    World& world_;
    Vec2 screenSize_{1280, 720};
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    struct LastTap {
        double time = -1e9;
        Vec2 position;
        int count = 0;
    } lastTap_;
    bool keys_[static_cast<int>(Key::Count)] = {};
    bool pressed_[static_cast<int>(Key::Count)] = {};
    bool released_[static_cast<int>(Key::Count)] = {};
    Vec3 acceleration_;
    Vec2 mousePosition_;
    Vec2 mouseDelta_;       // gathered this frame
    Vec2 pendingMouseDelta_;
    bool mouseLook_ = false;
    bool mouseFeedsTouch_ = true;
    bool mouseDown_ = false;
    bool touchscreen_ = false;
    Insets safeInsets_;
    InputDevice device_ = InputDevice::KeyboardMouse;
    Vec2 gamepadMove_, gamepadLook_;
    std::map<std::string, std::map<const void*, float>, std::less<>> sources_;
    std::map<std::string, std::map<const void*, float>, std::less<>> frameSources_;
    std::unique_ptr<InputScriptPlayer> player_;
    ControlLocator locator_;
};

}  // namespace morva
