// Cost of drawing the real house at 1280x720 offscreen, at each quality level
// (0 low, 1 medium, 2 high), from three fixed views: the bedroom as the player
// sees it after waking on the first morning (HUD included), the hall from the
// front door, and the basement corridor. Reports frames per second (the whole
// frame until its pixels are done, as a swap would wait), the renderer's CPU
// share, draw calls and triangles. Run under xvfb-run on Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/core/settings.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/window/input_feed.h"
#include "engine/window/window.h"
#include "offscreen_gl.h"

namespace morva {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

enum class View { Bedroom, Hall, Basement };

// The house loaded once for every benchmark here, with the first morning under way.
struct House {
    OffscreenGl gl;
    World world;
    std::string error;
    std::filesystem::path dataDir;
    GameObject* eye = nullptr;  // the fixed camera of the hall and basement views
    std::vector<Camera*> sceneCameras;

    bool Open() {
        if (!gl.Open(kWidth, kHeight, error)) return false;
        dataDir = std::filesystem::temp_directory_path() / ("morva_house_bench_" + std::to_string(::getpid()));
        SettingsStore::OpenGlobal(dataDir);
        world.MakeCurrent();
        SetWorldScreenSize(world, kWidth, kHeight);
        SceneLoadResult loaded = world.LoadSceneNow("Scene");
        if (!loaded.ok) {
            error = loaded.error;
            return false;
        }
        for (int i = 0; i < 1150; ++i) world.Step(0.02f);  // 23 s: the black screen has faded, the player is up
        eye = world.CreateObject("BenchEye");
        auto* cam = eye->AddComponent<Camera>();
        cam->depth = 100;
        cam->farClipPlane = 300;
        eye->SetActive(false);
        return true;
    }

    ~House() {
        gl.Close();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    // Points the fixed camera (metres, degrees) and switches the scene's own cameras off, or back on.
    void Look(View view) {
        if (view == View::Bedroom) {
            eye->SetActive(false);
            for (Camera* c : sceneCameras) c->SetEnabled(true);
            sceneCameras.clear();
            return;
        }
        if (sceneCameras.empty())
            for (Camera* c : world.FindComponents<Camera>())
                if (c->isActiveAndEnabled() && &c->gameObject() != eye) sceneCameras.push_back(c);
        for (Camera* c : sceneCameras) c->SetEnabled(false);
        eye->SetActive(true);
        if (view == View::Hall) {
            eye->transform().SetPosition({8, 2.2f, 1.2f});
            eye->transform().SetRotation(Quat::Euler(10, 0, 0));
        } else {
            eye->transform().SetPosition({1.0f, -1.9f, 6.0f});
            eye->transform().SetRotation(Quat::Euler(5, 90, 0));
        }
    }
};

// CPU seconds of every thread of this process (the rasteriser's threads too):
// what a frame costs the machine, whatever else runs beside it.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

House* TheHouse(std::string& error) {
    static std::unique_ptr<House> house;
    static std::string failed;
    if (!house && failed.empty()) {
        auto h = std::make_unique<House>();
        if (h->Open()) house = std::move(h);
        else failed = h->error.empty() ? "the house did not open" : h->error;
    }
    error = failed;
    return house.get();
}

void BM_HouseView(benchmark::State& state, View view) {
    std::string error;
    House* h = TheHouse(error);
    if (!h) {
        state.SkipWithError(("no GL ES 3 display (run under xvfb-run) or no house: " + error).c_str());
        return;
    }
    const int quality = int(state.range(0));
    SetQualityLevel(h->world, quality);
    h->Look(view);
    // One frame first so that uploads and shader variants do not count.
    h->gl.renderer->RenderFrame(h->world, kWidth, kHeight, h->gl.target.get());
    double cpu = 0;
    const double processStart = ProcessCpuSeconds();
    for (auto _ : state) {
        h->gl.renderer->RenderFrame(h->world, kWidth, kHeight, h->gl.target.get());
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        cpu += h->gl.renderer->stats().cpuMilliseconds;
    }
    const double processCpu = ProcessCpuSeconds() - processStart;
    const RenderStats& s = h->gl.renderer->stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["renderer_cpu_ms"] = benchmark::Counter(cpu / double(state.iterations()));
    state.counters["all_threads_cpu_ms"] = benchmark::Counter(processCpu * 1000 / double(state.iterations()));
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["objects_drawn"] = s.objectsDrawn;
    state.SetLabel(quality == 0 ? "low" : quality == 1 ? "medium" : "high");
    h->Look(View::Bedroom);
}

BENCHMARK_CAPTURE(BM_HouseView, Bedroom, View::Bedroom)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_HouseView, Hall, View::Hall)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_HouseView, Basement, View::Basement)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
}  // namespace morva
