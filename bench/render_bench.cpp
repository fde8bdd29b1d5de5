// Cost of a 1280x720 frame of a lit room with 200 pieces of furniture (boxes,
// barrels, balls with generated textures, eight lamps and a flashlight, fog),
// on whatever GL ES 3 the display offers (Mesa's llvmpipe under xvfb-run):
// the whole frame until the pixels are done, and the renderer's CPU share.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/window/input_feed.h"
#include "engine/window/window.h"
#include "offscreen_gl.h"

namespace morva {
namespace {

// Shared by the window, the screen size, the render target and each RenderFrame call, so one
// change here keeps them equal.
constexpr int kWidth = 1280, kHeight = 720;

// Members are destroyed in reverse order, so the world goes before gl, and inside gl the target
// and the renderer go before the window that owns their context.
struct Bench {
    OffscreenGl gl;
    World world;
    std::string error;

    // On failure it returns before any object exists and leaves the reason in error, which the
    // benchmark reports as a skip.
    bool Open() {
        if (!gl.Open(kWidth, kHeight, error)) return false;
        world.MakeCurrent();
        SetWorldScreenSize(world, kWidth, kHeight);
        BuildRoom();
        return true;
    }

    // The size goes to the renderer and not to the transform's scale. A null texture leaves the
    // material with its colour alone.
    MeshRenderer* Part(const char* name, const char* mesh, Vec3 pos, Vec3 size, const char* texture, Color color) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        Material& m = r->material();
        m.color = color;
        if (texture) m.mainTexture = world.assets().Load<Texture>(texture);
        return r;
    }

    void BuildRoom() {
        RenderSettings& rs = world.renderSettings();
        rs.fog = true;
        rs.fogStart = 4;
        rs.fogEnd = 30;
        rs.ambient = {0.08f, 0.08f, 0.1f, 1};
        rs.quality = 2;
        // The floor's top lies at y = -0.05 + 0.05 = 0 and the ceiling's underside at 3, which the
        // 3 m walls centred at 1.5 fill exactly.
        Part("Floor", "box", {0, -0.05f, 10}, {20, 0.1f, 24}, "wood", Color::White());
        Part("Ceiling", "box", {0, 3.05f, 10}, {20, 0.1f, 24}, "plaster", Color::White());
        Part("WallL", "box", {-10, 1.5f, 10}, {0.1f, 3, 24}, "wallpaper", Color::White());
        Part("WallR", "box", {10, 1.5f, 10}, {0.1f, 3, 24}, "wallpaper", Color::White());
        Part("WallB", "box", {0, 1.5f, 22}, {20, 3, 0.1f}, "wallpaper", Color::White());
        const char* meshes[] = {"box", "cylinder", "sphere", "wedge"};
        const char* textures[] = {"wood", "metal", "fabric", "concrete"};
        // A 14 by 14 grid. The mesh changes with each item and the texture with every fourth, so
        // all 16 pairings come round. Item 17 has x = 3 and z = 1: a wood cylinder at (-4.6, 0.4,
        // 2.4), standing on the floor.
        for (int i = 0; i < 196; ++i) {
            int x = i % 14, z = i / 14;
            Part("Item", meshes[i % 4], {-8.5f + x * 1.3f, 0.4f, 1 + z * 1.4f}, {0.7f, 0.8f, 0.7f}, textures[(i / 4) % 4],
                 {0.8f, 0.75f, 0.7f, 1});
        }
        // Two rows of four, at z = 4 and z = 13. Lamp 5 hangs at x = -7.5 + 5 = -2.5 in the second
        // row.
        for (int i = 0; i < 8; ++i) {
            GameObject* lamp = world.CreateObject("Lamp");
            lamp->transform().SetPosition({-7.5f + float(i % 4) * 5, 2.7f, 4.0f + float(i / 4) * 9});
            auto* l = lamp->AddComponent<Light>();
            l->color = {1, 0.85f, 0.6f, 1};
            l->range = 7;
        }
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 1.6f, -1.5f});
        cam->transform().SetEulerAngles({10, 0, 0});
        cam->AddComponent<Camera>()->farClipPlane = 40;
        // The spot light sits on the camera's own object, so it shines wherever the camera looks.
        auto* torch = cam->AddComponent<Light>();
        torch->kind = "spot";
        torch->range = 15;
        torch->spotAngle = 45;
    }
};

// The room is built before the timed loop and the world is not stepped inside it, so each
// iteration draws the same scene.
void BM_LitRoomFrame1280x720(benchmark::State& state) {
    Bench b;
    if (!b.Open()) {
        state.SkipWithError(("no GL ES 3 display (run under xvfb-run): " + b.error).c_str());
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        b.gl.renderer->RenderFrame(b.world, kWidth, kHeight, b.gl.target.get());
        // Wait until the frame is really drawn, as a swap would.
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // Summed frame by frame for the mean below; the draw call and object counts are read once,
        // after the last frame.
        cpu += b.gl.renderer->stats().cpuMilliseconds;
    }
    state.counters["renderer_cpu_ms"] = benchmark::Counter(cpu / double(state.iterations()));
    state.counters["draw_calls"] = b.gl.renderer->stats().drawCalls;
    state.counters["objects_drawn"] = b.gl.renderer->stats().objectsDrawn;
}
BENCHMARK(BM_LitRoomFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace morva
