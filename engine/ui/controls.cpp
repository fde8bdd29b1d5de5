/*
 * Turns routed pointer events, key shortcuts and calls from code into control state, and tells
 * listeners what changed. A control stores and shows its new state first, then runs the operations
 * bound in the scene, then the handlers added in code, so a listener reads the new value. At
 * awake, values that came in through the reflected fields are brought into range and shown without
 * notifying anyone. TouchArea stands apart: it takes no events and answers from the input module's
 * touch list when asked.
 */
#include "engine/ui/controls.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace morva {

namespace {
void CallAll(const std::vector<ScriptCall>& calls, int value) {
    // Iterating the member list itself would break if an operation added or removed an entry
    // midway.
    auto copy = calls;  // a bound operation may change the list
    for (const ScriptCall& c : copy) c.Invoke(value);
}
}  // namespace

// ---------------- Selectable ----------------

bool Selectable::CatchesTouchAt(Vec2 p) const {
    RectTransform* r = rectTransform();
    // interactable_ plays no part here: a control that is not interactable still catches the
    // touch, and its own event methods then ignore it.
    return isActiveAndEnabled() && r && r->Contains(p);
}

void Selectable::EngineAwake() { world().GetModule<Ui>(); }

void Selectable::EngineDisable() {
    // FindModule may return null, and then there are no fingers to let go. Subclasses that
    // override this must still call it.
    if (Ui* ui = world().FindModule<Ui>()) ui->ReleaseFingersOf(gameObject());
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable_).Field("targetGraphic", &Selectable::targetGraphic_);
}

// ---------------- Button ----------------

void Button::Click() {
    // Calls from code pass the same check as taps, so a hidden or non-interactable button cannot
    // be clicked from a script.
    if (!IsInteractive()) return;
    CallAll(onClick_, 0);
    handlers_.Call(*this);
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick_); }

// ---------------- KeyShortcut ----------------

void KeyShortcut::Poll() {
    std::optional<Key> k = KeyFromName(key);
    if (!k) {
        // Poll runs every frame, so a plain warning would flood the log.
        Log::WarnOnce("key shortcut on \"" + gameObject().Path() + "\": unknown key \"" + key +
                      "\" (E, Escape, Space, C…)");
        return;
    }
    if (!world().GetModule<Input>().IsKeyPressed(*k)) return;
    Button* button = gameObject().GetComponent<Button>();
    if (button && button->IsInteractive()) button->Click();
}

void KeyShortcut::EngineEnable() { world().GetModule<Ui>().AddShortcut(*this); }
void KeyShortcut::EngineDisable() { world().GetModule<Ui>().RemoveShortcut(*this); }

// ---------------- PressAndHold ----------------

void PressAndHold::OnPointerDown(const PointerEvent&) {
    if (!IsInteractive()) return;
    // Only the first finger reports a press. With two fingers the count goes 0 to 1 (down handlers
    // run), 1 to 2 (silent), 2 to 1 (silent), 1 to 0 (up handlers run).
    if (fingers_++ > 0) return;
    CallAll(onPointerDown_, 0);
    down_.Call(*this);
}

void PressAndHold::OnPointerUp(const PointerEvent&) {
    // An up can arrive without a counted down, when the press was ignored as non-interactive or
    // Release has already zeroed the count. Going on would make the count negative, and the next
    // press would leave isHeld false.
    if (fingers_ == 0) return;
    if (--fingers_ > 0) return;
    CallAll(onPointerUp_, 0);
    up_.Call(*this);
}

void PressAndHold::Release() {
    if (fingers_ == 0) return;
    // Zeroed before the calls, so handlers see isHeld as false and a late OnPointerUp is ignored.
    fingers_ = 0;
    CallAll(onPointerUp_, 0);
    up_.Call(*this);
}

void PressAndHold::EngineDisable() {
    // If this already delivers the finger ups, the count is 0 and Release does nothing; otherwise
    // Release reports the up. Either way it is reported once.
    Selectable::EngineDisable();
    Release();  // hidden while held: it is let go, so nothing stays pressed
}

void PressAndHold::Reflect(TypeBuilder<PressAndHold>& t) {
    t.Field("onPointerDown", &PressAndHold::onPointerDown_).Field("onPointerUp", &PressAndHold::onPointerUp_);
}

// ---------------- Toggle ----------------

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the handlers run, so a handler that sets the same state again returns at the
    // check above instead of recursing.
    isOn_ = on;
    ShowState();
    CallAll(onValueChanged_, on ? 1 : 0);
    handlers_.Call(*this, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractive()) SetIsOn(!isOn_);
}

void Toggle::EngineAwake() {
    Selectable::EngineAwake();
    ShowState();
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic_).Field("onValueChanged", &Toggle::onValueChanged_);
}

// ---------------- Dropdown ----------------

int Dropdown::Clamped(int index) const {
    // With three options, -2 gives 0, 1 stays 1 and 7 gives 2. An empty list also gives 0, though
    // no option 0 exists, so readers must check for that.
    if (options_.empty() || index < 0) return 0;
    return index >= static_cast<int>(options_.size()) ? static_cast<int>(options_.size()) - 1 : index;
}

void Dropdown::SetValue(int index) {
    // Clamped before the comparison: asking for 7 when the last of three options is already
    // selected counts as no change.
    index = Clamped(index);
    if (index == value_) return;
    value_ = index;
    RefreshShownValue();
    CallAll(onValueChanged_, value_);
    handlers_.Call(*this, value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // The index is kept, not the label: with option 4 selected, a new list of two selects option
    // 1. Handlers do not run for this.
    value_ = Clamped(value_);
    RefreshShownValue();
}

std::string Dropdown::selectedText() const {
    return options_.empty() ? std::string() : options_[static_cast<size_t>(value_)];
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText_.get()) caption->SetText(selectedText());
}

void Dropdown::Show() {
    if (IsInteractive() && !options_.empty()) expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

Rect Dropdown::OptionRect(int index) const {
    RectTransform* r = rectTransform();
    if (!r) return {};
    Rect own = r->ScreenRect();
    // Options are as large as the control and stacked towards lower y: for y 100 and height 40,
    // option 0 starts at 60 and option 1 at 20.
    return {own.x, own.y - own.height * static_cast<float>(index + 1), own.width, own.height};
}

bool Dropdown::CatchesTouchAt(Vec2 p) const {
    if (expanded_ && isActiveAndEnabled()) return true;  // the open list is modal
    return Selectable::CatchesTouchAt(p);
}

void Dropdown::OnPointerClick(const PointerEvent& e) {
    if (!IsInteractive()) return;
    if (!expanded_) {
        Show();
        return;
    }
    // Closed before the value is set, so handlers find the list closed and one that opens it again
    // is not undone. A tap that hits no option ends here too.
    Hide();
    for (int i = 0; i < static_cast<int>(options_.size()); ++i)
        if (OptionRect(i).Contains(e.position)) {
            SetValue(i);
            return;
        }
}

void Dropdown::EngineAwake() {
    Selectable::EngineAwake();
    value_ = Clamped(value_);
    RefreshShownValue();
}

void Dropdown::EngineDisable() {
    Selectable::EngineDisable();
    // Otherwise the list would still be open when the control is enabled again.
    expanded_ = false;
}

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText_)
        .Field("onValueChanged", &Dropdown::onValueChanged_);
}

// ---------------- Slider ----------------

float Slider::Constrain(float v) const {
    // The limits may be given in reverse order, which makes the bar run from high to low.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN equals nothing, not even itself, so storing it would make every later SetValue look like
    // a change.
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    // Bound operations get the value with its fraction cut off (0.75 arrives as 0); code handlers
    // get the full float.
    CallAll(onValueChanged_, static_cast<int>(value_));
    handlers_.Call(*this, value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    ShowValue();
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    // Turning this on moves 2.6 to 3 and runs the handlers; turning it off does not bring the
    // fraction back.
    SetValue(value_);
}

// Equal limits would divide by zero. Reversed limits work, as both signs flip: from 10 to 0, a
// value of 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : Clamp01((value_ - min_) / (max_ - min_)); }

void Slider::ShowValue() {
    float f = normalizedValue();
    if (RectTransform* h = handle_.get()) h->anchorMin.x = h->anchorMax.x = f;
    if (Image* fill = fill_.get()) fill->SetFillAmount(f);
}

void Slider::SetFromPoint(Vec2 p) {
    RectTransform* r = rectTransform();
    if (!r || !IsInteractive()) return;
    Rect rect = r->ScreenRect();
    if (rect.width <= 0) return;
    // For a bar at x 100 and 200 wide, a finger at 150 is a quarter along, so a range of 0 to 10
    // gives 2.5. Drags past either end stay at that end.
    SetValue(min_ + (max_ - min_) * Clamp01((p.x - rect.x) / rect.width));
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromPoint(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromPoint(e.position); }

void Slider::EngineAwake() {
    Selectable::EngineAwake();
    // Reflect exposes value_ itself, so a loaded value has not been through Constrain yet.
    value_ = Constrain(value_);
    ShowValue();
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::min_)
        .Field("maxValue", &Slider::max_)
        .Field("wholeNumbers", &Slider::whole_)
        .Field("value", &Slider::value_)
        .Field("handle", &Slider::handle_)
        .Field("fill", &Slider::fill_)
        .Field("onValueChanged", &Slider::onValueChanged_);
}

// ---------------- TouchArea ----------------

Rect TouchArea::ScreenRect() const {
    if (RectTransform* r = gameObject().GetComponent<RectTransform>()) return r->ScreenRect();
    Vec2 s = world().GetModule<Input>().screenSize();
    return {viewportMin.x * s.x, viewportMin.y * s.y, (viewportMax.x - viewportMin.x) * s.x, (viewportMax.y - viewportMin.y) * s.y};
}

template <class F>
bool TouchArea::Any(F&& test) const {
    if (!isActiveAndEnabled()) return false;
    const auto& touches = world().GetModule<Input>().touches();
    Rect rect = ScreenRect();
    for (size_t i = 0; i < touches.size(); ++i) {
        // Only the first entry in the touch list is tried; if it fails, a later finger inside the
        // rectangle does not count.
        if (firstTouchOnly && i > 0) break;
        if (rect.Contains(touches[i].position) && test(touches[i])) return true;
    }
    return false;
}

bool TouchArea::WasTouched() const {
    return Any([](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool TouchArea::WasReleasedOver() const {
    // A cancelled touch is not a release, so an interrupted touch does not trigger the button.
    return Any([](const Touch& t) { return t.phase == TouchPhase::Ended; });
}

bool TouchArea::IsTouched() const {
    return Any([](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; });
}

void TouchArea::Reflect(TypeBuilder<TouchArea>& t) {
    t.Field("viewportMin", &TouchArea::viewportMin)
        .Field("viewportMax", &TouchArea::viewportMax)
        .Field("firstTouchOnly", &TouchArea::firstTouchOnly);
}

MORVA_REGISTER(Selectable, Component)
MORVA_REGISTER(Button, Selectable)
MORVA_REGISTER(PressAndHold, Selectable)
MORVA_REGISTER(Toggle, Selectable)
MORVA_REGISTER(Dropdown, Selectable)
MORVA_REGISTER(Slider, Selectable)
MORVA_REGISTER(TouchArea, Component)
MORVA_REGISTER(KeyShortcut, Component)
MORVA_REGISTER(TouchControl, Component)

}  // namespace morva
