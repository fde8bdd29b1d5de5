/*
 * Turns touches on two kinds of screen area into input axes. Each component follows the first
 * finger that lands on it and ignores others until that one lifts. The stick reports how far the
 * thumb is from a centre, and holds that value until Release; the look area reports the speed of a
 * swipe, which counts for a single frame. Both register with Input under their own address, so
 * they must clear it when disabled or destroyed.
 */
#include "engine/touch/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace morva {

// ---------------- TouchStick ----------------

bool TouchStick::CatchesTouchAt(Vec2 p) const {
    auto* r = gameObject().GetComponent<RectTransform>();
    return isActiveAndEnabled() && r && r->Contains(p);
}

void TouchStick::OnPointerDown(const PointerEvent& e) {
    if (finger_ >= 0) return;  // one thumb steers
    auto* r = gameObject().GetComponent<RectTransform>();
    if (!r) return;
    finger_ = e.fingerId;
    tapCount_ = e.tapCount;
    // With centreOnFinger the stick starts at rest wherever the thumb lands; otherwise touching
    // off centre deflects it at once.
    centre_ = centreOnFinger ? e.position : r->ScreenRect().center();
    Follow(e.position);
}

void TouchStick::OnDrag(const PointerEvent& e) {
    if (e.fingerId == finger_) Follow(e.position);
}

void TouchStick::OnPointerUp(const PointerEvent& e) {
    if (e.fingerId == finger_) Release();
}

void TouchStick::Follow(Vec2 p) {
    auto* r = gameObject().GetComponent<RectTransform>();
    if (!r) return;
    Rect rect = r->ScreenRect();
    const float scale = r->scaleFactor();
    // The radius is in layout units and is scaled to screen pixels; without one, half the
    // rectangle's shorter side serves.
    float pixels = radius > 0 ? radius * scale : std::min(rect.width, rect.height) * 0.5f;
    if (pixels <= 0) return;
    Vec2 v = (p - centre_) / pixels;
    float len = v.Length();
    // Beyond the radius only the direction counts, so the knob stays on the rim.
    if (len > 1) {
        v = v / len;
        len = 1;
    }
    // Back from screen pixels to layout units, which anchoredPosition uses.
    if (RectTransform* k = knob.get()) k->anchoredPosition = v * (pixels / scale);
    const float dz = Clamp(deadZone, 0.0f, 0.99f);
    // Stretches what lies past the dead zone to the full range, so the value starts from 0 without
    // a jump: a zone of 0.2 and a length of 0.6 give 0.4 / 0.8 = 0.5. The first case also covers
    // length 0, which would divide by zero.
    value_ = len <= dz ? Vec2{} : v * ((len - dz) / (1 - dz) / len);
    Input& input = world().GetModule<Input>();
    input.SetAxisSource(horizontalAxis, this, value_.x);
    input.SetAxisSource(verticalAxis, this, value_.y);
}

void TouchStick::Release() {
    // Must come first: isSpringing below is false while a finger is held.
    finger_ = -1;
    value_ = {};
    if (Input* input = world().FindModule<Input>()) input->ClearAxisSource(this);
    if (isSpringing())
        if (Ui* ui = world().FindModule<Ui>()) ui->WatchSpring(*this, *this);
}

bool TouchStick::isSpringing() const {
    const RectTransform* k = knob.get();
    return finger_ < 0 && k && (k->anchoredPosition.x != 0 || k->anchoredPosition.y != 0);
}

void TouchStick::SpringBack(float seconds) {
    RectTransform* k = knob.get();
    if (!k || finger_ >= 0) return;
    Vec2& p = k->anchoredPosition;
    if (p.x == 0 && p.y == 0) return;
    // About a tenth of the distance is left after springSeconds, so a knob 50 units out is then at
    // 5. Being exponential, the path does not depend on the frame rate. A springSeconds of 0 or
    // less returns the knob in one step.
    const float keep = springSeconds > 0 ? std::exp(-std::max(0.0f, seconds) / springSeconds * 2.3f) : 0.0f;
    p = p * keep;
    // The decay alone would creep on; snapping to exactly zero is what makes isSpringing false.
    if (p.Length() < 0.5f) p = {};
}

void TouchStick::EngineAwake() { world().GetModule<Ui>(); }

void TouchStick::EngineDisable() {
    if (Ui* ui = world().FindModule<Ui>()) ui->ReleaseFingersOf(gameObject());
    // Called directly as well, since there may be no Ui to release the finger. It can start the
    // spring, which the reset below ends.
    Release();
    if (RectTransform* k = knob.get()) k->anchoredPosition = {};  // switched off: back at once
}

void TouchStick::EngineDestroy() {
    if (Input* input = world().FindModule<Input>()) input->ClearAxisSource(this);
}

void TouchStick::Reflect(TypeBuilder<TouchStick>& t) {
    t.Field("horizontalAxis", &TouchStick::horizontalAxis)
        .Field("verticalAxis", &TouchStick::verticalAxis)
        .Field("radius", &TouchStick::radius)
        .Field("deadZone", &TouchStick::deadZone)
        .Field("knob", &TouchStick::knob)
        .Field("centreOnFinger", &TouchStick::centreOnFinger)
        .Field("springSeconds", &TouchStick::springSeconds);
}

// ---------------- TouchLookArea ----------------

bool TouchLookArea::CatchesTouchAt(Vec2 p) const {
    auto* r = gameObject().GetComponent<RectTransform>();
    return isActiveAndEnabled() && r && r->Contains(p);
}

// A finger resting still sends no new value, so an older one reads as zero.
Vec2 TouchLookArea::position() const { return valueFrame_ == world().frameCount() ? value_ : Vec2{}; }

void TouchLookArea::OnPointerDown(const PointerEvent& e) {
    if (finger_ >= 0) return;
    finger_ = e.fingerId;
    tapCount_ = e.tapCount;
}

void TouchLookArea::OnDrag(const PointerEvent& e) {
    if (e.fingerId != finger_) return;
    Input& input = world().GetModule<Input>();
    const float dt = world().unscaledDeltaTime();
    // No time has passed, and the division below would fail.
    if (dt <= 0) return;
    // Screen heights per second, so a swipe turns the same on any screen and at any frame rate.
    const float perSecond = 1.0f / (input.screenHeight() * dt);
    // A swipe of 54 pixels on a 1080 pixel high screen in 1/60 s is 3 heights per second; a
    // swipeScale of 0.1 makes it 0.3.
    value_ = {Clamp(e.delta.x * perSecond * swipeScale, -1, 1), Clamp(e.delta.y * perSecond * swipeScale, -1, 1)};
    valueFrame_ = world().frameCount();
    input.SetAxisSourceThisFrame(xAxis, this, value_.x);
    input.SetAxisSourceThisFrame(yAxis, this, value_.y);
}

void TouchLookArea::OnPointerUp(const PointerEvent& e) {
    // No axis is cleared here, as the values were set for one frame only.
    if (e.fingerId == finger_) finger_ = -1;
}

void TouchLookArea::EngineAwake() { world().GetModule<Ui>(); }

void TouchLookArea::EngineDisable() {
    if (Ui* ui = world().FindModule<Ui>()) ui->ReleaseFingersOf(gameObject());
    finger_ = -1;
    value_ = {};
    if (Input* input = world().FindModule<Input>()) input->ClearAxisSource(this);
}

void TouchLookArea::EngineDestroy() {
    if (Input* input = world().FindModule<Input>()) input->ClearAxisSource(this);
}

void TouchLookArea::Reflect(TypeBuilder<TouchLookArea>& t) {
    t.Field("xAxis", &TouchLookArea::xAxis).Field("yAxis", &TouchLookArea::yAxis).Field("swipeScale", &TouchLookArea::swipeScale);
}

MORVA_REGISTER(TouchStick, Component)
MORVA_REGISTER(TouchLookArea, Component)

}  // namespace morva
