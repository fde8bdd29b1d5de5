// The interface module: routes each touch to the topmost interactive element
// under it, advances alpha cross-fades, and gives the renderer the draw order.
//
// Routing: when a finger comes down, canvases are searched from the one drawn
// last (highest sortOrder; later in the hierarchy within a canvas) for the
// first object under the finger that catches touches: a visible graphic, a
// control, or a touch-controls pad. The touch then belongs to the nearest
// object at or above it that handles pointer events, until the finger lifts:
// it gets down, drag and up, and a click when the finger lifts over it again.
// A touch that starts on a button therefore never also turns the view.
// Inactive objects get no pointer callbacks; an engine control switched off
// while held lets go of its finger at once.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace morva {

class Graphic;
class RectTransform;
class KeyShortcut;
struct GuiCommand;

// One finger's event as a control sees it.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // logical pixels, bottom-left origin
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where the finger came down
    int tapCount = 1;
};

// Implemented by scripts and controls that react to fingers; a class may implement several.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};
// Something that catches touches inside its rectangle even without a visible graphic (pads, controls).
class TouchCatcher {
public:
    virtual ~TouchCatcher() = default;
    virtual bool CatchesTouchAt(Vec2 screenPoint) const = 0;
};

// An element that eases back to rest over the next frames once let go (a stick's knob).
class SpringsBack {
public:
    virtual ~SpringsBack() = default;
    // Eases toward rest by `seconds` of unscaled time.
    virtual void SpringBack(float seconds) = 0;
    // Whether it is still on its way back.
    virtual bool isSpringing() const = 0;
};

class Ui : public Module {
public:
    explicit Ui(World& world);
    ~Ui() override;
    int order() const override { return -900; }  // just after Input
    void InputPhase() override;
    void LatePhase(float dt) override;

    // Graphics of every active canvas in the order they are drawn (the last is on top). The list is kept
    // by the module and good until the next call.
    const std::vector<Graphic*>& DrawOrder() const;
    // The object that would catch a finger at this point now, or nullptr (nothing of the interface is there).
    GameObject* HitTest(Vec2 screenPoint) const;
    // True while the finger is held by an element of the interface (it came down on one).
    bool IsFingerOnUi(int fingerId) const;
    // The object holding this finger, or nullptr.
    GameObject* FingerOwner(int fingerId) const;
    // Lets go of every finger held by `object` (a control that was switched off).
    void ReleaseFingersOf(const GameObject& object);

    // Called by Graphic::CrossFadeAlpha.
    void WatchFade(Graphic& graphic);
    // Called by an element let go off its rest (a stick's knob): it springs back over the next frames,
    // while `element` is alive and switched on.
    void WatchSpring(Component& element, SpringsBack& spring);
    // Called by key shortcuts as they go live and stop (polled in scene order each input phase).
    void AddShortcut(KeyShortcut& shortcut);
    void RemoveShortcut(KeyShortcut& shortcut);

    // Immediate-mode controls drawn this frame, for the renderer; cleared each frame.
    std::vector<GuiCommand>& guiCommands();
    // Where the immediate-mode controls keep which one a finger is dragging.
    struct GuiState {
        int nextId = 0;        // call order within the frame names each control
        int activeId = -1;     // the control a finger is dragging
        int activeFinger = -1;
    };
    GuiState& guiState();

private:
    struct Press {
        int finger;
        Ref<GameObject> owner;
        Vec2 pressPosition;
    };
    void Route();
    void Deliver(GameObject& owner, int kind, const PointerEvent& e);
    GameObject* HandlerFor(GameObject* hit) const;
    struct Layout;
    // The objects of the interface in draw order now (the last is on top), into the kept layout.
    void CollectDrawOrder() const;

    World& world_;
    std::vector<Press> presses_;
    std::vector<Ref<Graphic>> fades_;
    std::vector<Ref<Graphic>> fadeScratch_;  // this frame's fades, kept between frames
    struct Spring {
        Ref<Component> element;
        SpringsBack* spring;
    };
    std::vector<Spring> springs_;
    std::vector<KeyShortcut*> shortcuts_;
    std::vector<KeyShortcut*> polling_;  // this frame's copy of shortcuts_ (a click may switch some off)
    std::unique_ptr<std::vector<GuiCommand>> gui_;
    std::unique_ptr<GuiState> guiState_;
    std::unique_ptr<Layout> layout_;  // the canvases' trees, kept between frames
};

}  // namespace morva
