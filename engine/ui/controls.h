// The interface's controls: buttons (click handlers from code or bound in the
// scene), press-and-hold buttons, toggles, drop-downs, sliders, and the older
// touch areas that scripts poll. Setting a control's value from code fires its
// handlers only when the value really changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/script_call.h"
#include "engine/ui/ui.h"

namespace morva {

// Handlers registered in code, called in the order they were added; an id removes one.
template <class... Args>
class HandlerList {
public:
    int Add(std::function<void(Args...)> fn) {
        handlers_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void Remove(int id) { std::erase_if(handlers_, [id](auto& h) { return h.first == id; }); }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    // A handler may add or remove handlers; the change applies from the next call.
    void Call(Component& owner, Args... args) const {
        auto copy = handlers_;
        for (auto& [id, fn] : copy) owner.world().Guard(owner, "a control's handler", [&] { fn(args...); });
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int nextId_ = 1;
};

// The part every control shares: whether it reacts, and its rectangle catches touches.
class Selectable : public Component, public TouchCatcher {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Live, interactable and on an active object: it acts on touches.
    bool IsInteractive() const { return isActiveAndEnabled() && interactable_; }
    bool CatchesTouchAt(Vec2 p) const override;
    RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    void EngineAwake() override;
    void EngineDisable() override;

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
};

class Button : public Selectable, public PointerClickHandler {
public:
    // Registers a click handler; returns an id for RemoveClickHandler.
    int AddClickHandler(std::function<void()> fn) { return handlers_.Add(std::move(fn)); }
    void RemoveClickHandler(int id) { handlers_.Remove(id); }
    void RemoveAllClickHandlers() { handlers_.Clear(); }
    // Acts as a press and release would: the scene's bound operations, then the code handlers.
    void Click();
    void OnPointerClick(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<Button>& t);

private:
    std::vector<ScriptCall> onClick_;
    HandlerList<> handlers_;
};

// Marks an on-screen touch control (a stick, a button, a group of them): it and
// everything under it is drawn and catches fingers only while fingers are the
// input in use (Input::touchControlsShown), so a desktop player on keys and
// mouse sees a clean view. Its objects stay active: scripts, key shortcuts and
// the game's own switching on and off work as before.
class TouchControl : public Component {
public:
    static void Reflect(TypeBuilder<TouchControl>&) {}
};

// A key that presses the button on the same object while the button can be
// pressed (shown and interactable): E for the use and pick-up buttons, Escape
// for the options button. The interface checks it once a frame after touches.
class KeyShortcut : public Component {
public:
    // The key's name as scripted input names it ("E", "Escape", "Space"…).
    std::string key;

    // Clicks the button when its key went down this frame.
    void Poll();

    static void Reflect(TypeBuilder<KeyShortcut>& t) { t.Field("key", &KeyShortcut::key); }

protected:
    // Live shortcuts are polled by the interface module each frame.
    void EngineEnable() override;
    void EngineDisable() override;
};

// A button that reports being pressed and released (held to fill a bar, crank a handle).
class PressAndHold : public Selectable, public PointerDownHandler, public PointerUpHandler {
public:
    int AddDownHandler(std::function<void()> fn) { return down_.Add(std::move(fn)); }
    int AddUpHandler(std::function<void()> fn) { return up_.Add(std::move(fn)); }
    void RemoveHandler(int id) { down_.Remove(id); up_.Remove(id); }
    // True from the first finger down to the last finger up.
    bool isHeld() const { return fingers_ > 0; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<PressAndHold>& t);

protected:
    void EngineDisable() override;

private:
    void Release();
    std::vector<ScriptCall> onPointerDown_, onPointerUp_;
    HandlerList<> down_, up_;
    int fingers_ = 0;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Switches on or off; handlers run only when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    int AddValueChangedHandler(std::function<void(bool)> fn) { return handlers_.Add(std::move(fn)); }
    void RemoveValueChangedHandler(int id) { handlers_.Remove(id); }
    void OnPointerClick(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<Toggle>& t);

protected:
    void EngineAwake() override;

private:
    void ShowState();
    bool isOn_ = false;
    Ref<Graphic> graphic_;  // the check mark, shown while on
    std::vector<ScriptCall> onValueChanged_;
    HandlerList<bool> handlers_;
};

// A choice among labelled options. A tap opens the list below it; while it is
// open it takes every touch: a tap on an option picks it, anywhere else closes it.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    int value() const { return value_; }
    // Selects an option (clamped to the list); handlers run only when the selection changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    // The label of the selected option ("" when there are none).
    std::string selectedText() const;
    int AddValueChangedHandler(std::function<void(int)> fn) { return handlers_.Add(std::move(fn)); }
    void RemoveValueChangedHandler(int id) { handlers_.Remove(id); }

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // The screen rectangle of option `index` in the open list.
    Rect OptionRect(int index) const;
    // Writes the selected option's label into the caption text.
    void RefreshShownValue();

    bool CatchesTouchAt(Vec2 p) const override;
    void OnPointerClick(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<Dropdown>& t);

protected:
    void EngineAwake() override;
    void EngineDisable() override;

private:
    int Clamped(int index) const;
    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    std::vector<ScriptCall> onValueChanged_;
    HandlerList<int> handlers_;
    bool expanded_ = false;
};

// A value dragged along a bar from left to right.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    float value() const { return value_; }
    // Sets the value (clamped, rounded with wholeNumbers); handlers run only when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    // The value as a fraction of the range.
    float normalizedValue() const;
    int AddValueChangedHandler(std::function<void(float)> fn) { return handlers_.Add(std::move(fn)); }
    void RemoveValueChangedHandler(int id) { handlers_.Remove(id); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<Slider>& t);

protected:
    void EngineAwake() override;

private:
    float Constrain(float v) const;
    void SetFromPoint(Vec2 p);
    void ShowValue();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Ref<RectTransform> handle_;  // moved along the bar
    Ref<Image> fill_;            // filled to the value
    std::vector<ScriptCall> onValueChanged_;
    HandlerList<float> handlers_;
};

// An older kind of button: a screen rectangle that a script polls each frame
// for fingers that land on it or lift over it. It reads every touch itself
// and takes no part in the routing of Ui. Its rectangle is its object's
// RectTransform, or `viewportMin`..`viewportMax` as fractions of the screen.
class TouchArea : public Component {
public:
    Vec2 viewportMin{0, 0};
    Vec2 viewportMax{0, 0};
    // Only the first finger on the screen counts (as some old menu buttons expect).
    bool firstTouchOnly = false;

    Rect ScreenRect() const;
    bool Contains(Vec2 p) const { return ScreenRect().Contains(p); }
    // A finger came down inside this frame.
    bool WasTouched() const;
    // A finger lifted inside this frame (it may have come down elsewhere).
    bool WasReleasedOver() const;
    // A finger is over it now.
    bool IsTouched() const;

    static void Reflect(TypeBuilder<TouchArea>& t);

private:
    template <class F>
    bool Any(F&& test) const;
};

}  // namespace morva
