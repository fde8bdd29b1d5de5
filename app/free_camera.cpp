#include "app/free_camera.h"

#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"

namespace morva {

void FreeCamera::Update() {
    Input& input = world().GetModule<Input>();
    // Unscaled time: the camera flies even while the game is paused.
    float dt = Time::unscaledDeltaTime();
    // The captured mouse turns by its movement (0.1 degrees a pixel), a controller's stick by a rate.
    const Vec2 mouse = input.mouseLookDelta() * 0.1f;
    yaw += input.GetAxis(Axis::kMouseX) * turnRate * dt + mouse.x;
    pitch = Clamp(pitch - input.GetAxis(Axis::kMouseY) * turnRate * dt - mouse.y, -89, 89);
    transform().SetRotation(Quat::Euler(pitch, yaw, 0));
    Vec3 move = transform().forward() * input.GetAxis(Axis::kVertical) +
                transform().right() * input.GetAxis(Axis::kHorizontal);
    if (input.IsKeyDown(Key::Space)) move += Vec3::Up();
    if (input.IsKeyDown(Key::LeftControl)) move -= Vec3::Up();
    float fast = input.IsKeyDown(Key::LeftShift) ? 3.0f : 1.0f;
    transform().Translate(move * (speed * fast * dt));
}

void ApplyDeviceOptions(World& world, const RunOptions& options) {
    Input& input = world.GetModule<Input>();
    if (options.touchscreen) input.SetTouchscreenDevice(true);
    const RunOptions::Insets& in = options.safeInsets;
    input.SetSafeInsets({in.left, in.right, in.top, in.bottom});
}

std::string ApplyViewOptions(World& world, const RunOptions& options) {
    std::string problems;
    for (const std::string& path : options.hide) {
        GameObject* o = world.Find(path);
        if (!o) {
            problems += "--hide: no active object \"" + path + "\"\n";
            continue;
        }
        o->SetActive(false);
    }
    if (!options.freeCamera && !options.view) return problems;
    // The scene's sky: the background of the camera that draws on top now.
    std::vector<Camera*> cameras = world.GetModule<RenderModule>().CamerasInDrawOrder();
    GameObject* eye = world.CreateObject("FreeCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->depth = 100;
    camera->farClipPlane = 300;
    if (!cameras.empty()) camera->backgroundColor = cameras.back()->backgroundColor;
    // Only this camera hears and is drawn last, on top of the scene's own.
    for (AudioListener* l : world.FindComponents<AudioListener>()) l->SetEnabled(false);
    eye->AddComponent<AudioListener>();
    Vec3 pos{8, 2, -6};
    float pitch = 10, yaw = 0;
    if (options.view) {
        pos = {options.view->x, options.view->y, options.view->z};
        pitch = options.view->pitch;
        yaw = options.view->yaw;
    }
    eye->transform().SetPosition(pos);
    eye->transform().SetRotation(Quat::Euler(pitch, yaw, 0));
    if (options.freeCamera) {
        auto* fly = eye->AddComponent<FreeCamera>();
        fly->pitch = pitch;
        fly->yaw = yaw;
    }
    return problems;
}

}  // namespace morva
