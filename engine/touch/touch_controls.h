// The touch-controls kit: a movement stick and a look area on the interface
// that supply the named axes. The stick's deflection feeds "Horizontal" and
// "Vertical" (dead zone, clamped to a circle); a swipe on the look area feeds
// "Mouse X" and "Mouse Y" from how fast the finger moves, measured in screen
// heights per second so the turn is the same on every screen and frame rate.
// Both take only fingers that come down on them (see Ui for routing) and let
// go, with their axes at zero, when they are switched off.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace morva {

class TouchStick : public Component,
                   public TouchCatcher,
                   public SpringsBack,
                   public PointerDownHandler,
                   public DragHandler,
                   public PointerUpHandler {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // Full deflection this far from the centre, in canvas units (0: half the rectangle's smaller side).
    float radius = 0;
    // Deflections below this fraction of the radius read as zero; raising it ignores more thumb wobble.
    float deadZone = 0.1f;
    // The knob image, moved with the finger.
    Ref<RectTransform> knob;
    // On: the centre is where the finger lands; off: the rectangle's centre.
    bool centreOnFinger = false;
    // Seconds the knob takes to spring most of the way back to the centre once the finger lifts.
    float springSeconds = 0.08f;

    // The deflection after the dead zone, each axis in [-1, 1] and the length at most 1.
    Vec2 position() const { return value_; }
    bool isFingerDown() const { return finger_ >= 0; }
    // Taps of the finger now down (2 for a double tap); 0 with no finger down.
    int tapCount() const { return finger_ >= 0 ? tapCount_ : 0; }

    bool CatchesTouchAt(Vec2 p) const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Eases the released knob back to the centre; the interface calls it every frame (unscaled seconds).
    void SpringBack(float seconds) override;
    // Whether the released knob is still on its way back.
    bool isSpringing() const override;

    static void Reflect(TypeBuilder<TouchStick>& t);

protected:
    void EngineAwake() override;
    void EngineDisable() override;
    void EngineDestroy() override;

private:
    void Follow(Vec2 p);
    void Release();
    int finger_ = -1;
    int tapCount_ = 0;
    Vec2 centre_;
    Vec2 value_;
};

class TouchLookArea : public Component, public TouchCatcher, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    std::string xAxis = "Mouse X";
    std::string yAxis = "Mouse Y";
    // Axis value for a swipe of one screen height per second; raising it turns faster for the same swipe.
    float swipeScale = 0.5f;

    bool isFingerDown() const { return finger_ >= 0; }
    int tapCount() const { return finger_ >= 0 ? tapCount_ : 0; }
    // This frame's look input, each axis in [-1, 1].
    Vec2 position() const;

    bool CatchesTouchAt(Vec2 p) const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<TouchLookArea>& t);

protected:
    void EngineAwake() override;
    void EngineDisable() override;
    void EngineDestroy() override;

private:
    int finger_ = -1;
    int tapCount_ = 0;
    Vec2 value_;
    uint64_t valueFrame_ = 0;
};

}  // namespace morva
