/*
 * Translates SDL events into calls on the world's Input module. FeedWindowEvent takes one event at
 * a time: keys and controller buttons go through lookup functions, pointer positions are turned to
 * count y from the bottom, and stick axes are merged into remembered positions because SDL reports
 * one axis per event. SetWorldScreenSize hands the window size to the render module and Input; the
 * desktop loop calls it once the frame's events are fed and before the world steps.
 */
#include "engine/window/input_feed.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/render_module.h"

namespace morva {

namespace {

// Matches SDL keycodes, which follow the keyboard layout, rather than physical positions. A key
// not listed gives nullopt, and the caller then feeds nothing.
std::optional<Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_e: return Key::E;
        case SDLK_f: return Key::F;
        case SDLK_q: return Key::Q;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_c: return Key::C;
        case SDLK_r: return Key::R;
        case SDLK_h: return Key::H;
        case SDLK_TAB: return Key::Tab;
        default: return std::nullopt;
    }
}

// A controller's buttons act as the keys of the same actions: A jumps, B crouches,
// X takes and opens, Y lays a plank, the left shoulder drops, the right fires,
// Start stands for Escape, Back for the Back key.
std::optional<Key> MapControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Space;
        case SDL_CONTROLLER_BUTTON_B: return Key::C;
        case SDL_CONTROLLER_BUTTON_X: return Key::E;
        case SDL_CONTROLLER_BUTTON_Y: return Key::F;
        case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Q;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::MouseLeft;
        default: return std::nullopt;
    }
}

// Stick positions between events (one controller drives the game).
struct Sticks {
    float lx = 0, ly = 0, rx = 0, ry = 0;
};

// Controller axes come as -32768..32767 with y down; a small dead zone hides stick drift.
float StickValue(Sint16 raw, bool flip) {
    // Full positive travel gives exactly 1, but -32768 gives slightly less than -1, which the
    // clamp below trims.
    float v = raw / 32767.0f;
    // Values past the dead zone are not rescaled: raw 4900 (about 0.1495) becomes 0, while 5000
    // (about 0.153) passes unchanged.
    if (std::fabs(v) < 0.15f) v = 0;
    v = v > 1 ? 1 : (v < -1 ? -1 : v);
    return flip ? -v : v;
}

}  // namespace

void FeedWindowEvent(World& world, const SDL_Event& e, int logicalWidth, int logicalHeight) {
    Input& input = world.GetModule<Input>();
    // Static, so that an event moving one axis still finds the other three where earlier events
    // left them.
    static Sticks sticks;
    // With a height of 720, an SDL y of 100 becomes 620.
    auto flipY = [&](float y) { return float(logicalHeight) - y; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL resends key-down while a key is held; dropping the repeats leaves one down and
            // one up per press.
            if (e.key.repeat) break;
            if (auto k = MapKey(e.key.keysym.sym)) input.FeedKey(*k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. The finger cases below already feed
            // those, so taking both would report one touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), flipY(float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // The position is flipped against the height, but the movement just changes sign: 5
            // pixels down is -5.
            input.FeedMouseMove({float(e.motion.x), flipY(float(e.motion.y))},
                                {float(e.motion.xrel), -float(e.motion.yrel)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: on 1280 by 720, (0.5, 0.25)
            // becomes (640, 540).
            Vec2 p{e.tfinger.x * logicalWidth, flipY(e.tfinger.y * logicalHeight)};
            // SDL's finger id is 64 bits wide; keeping the low 30 fits it into a non-negative int,
            // the same one for down, move and up.
            int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            if (e.type == SDL_FINGERDOWN) input.FeedTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) input.FeedTouchMove(id, p);
            else input.FeedTouchUp(id, p);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: sticks.lx = StickValue(e.caxis.value, false); break;
                case SDL_CONTROLLER_AXIS_LEFTY: sticks.ly = StickValue(e.caxis.value, true); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: sticks.rx = StickValue(e.caxis.value, false); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: sticks.ry = StickValue(e.caxis.value, true); break;
                default: break;
            }
            input.FeedGamepadSticks({sticks.lx, sticks.ly}, {sticks.rx, sticks.ry});
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = MapControllerButton(e.cbutton.button)) input.FeedGamepadButton(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // An unplugged controller sends no event that centres its sticks, so a held direction
            // would otherwise go on moving the player.
            sticks = {};
            input.FeedGamepadSticks({0, 0}, {0, 0});
            break;
        default: break;
    }
}

void SetWorldScreenSize(World& world, int logicalWidth, int logicalHeight) {
    // A size below 1 is ignored and the last usable one stays in force.
    if (logicalWidth < 1 || logicalHeight < 1) return;
    world.GetModule<RenderModule>().SetScreenSize(logicalWidth, logicalHeight);
    world.GetModule<Input>().SetScreenSize({float(logicalWidth), float(logicalHeight)});
}

}  // namespace morva
