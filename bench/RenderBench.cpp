/*
 * Measures the time of an offscreen frame full of boxes and how much of it is spent submitting and
 * gathering. The scene struct sets up engine, scene, renderer, camera and objects in that order
 * and draws one frame; the benchmark then draws one frame per iteration and sums the renderer's
 * two times. The run ends as an error if the draw calls read after the loop exceed 12.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A fort of 2,000 boxes (20 x 10 x 10) on a ground, seen by the main camera, drawn offscreen.
struct BoxScene {
    std::unique_ptr<bf::Engine> engine;
    bf::Renderer* renderer = nullptr;

    BoxScene() {
        // Set before the renderer is installed; the final 1 replaces a driver already named in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        bf::Log::SetEcho(false);
        engine = std::make_unique<bf::Engine>();
        bf::SceneManager::RegisterBuilder("Boxes", [](bf::Scene&) {});
        bf::SceneManager::LoadSceneNow("Boxes");
        bf::GraphicsOptions options;
        options.headless = false;
        options.offscreen = true;
        // With vsync on, waiting for a display refresh could count as frame time.
        options.vsync = false;
        renderer = &bf::Renderer::Install(*engine, options);

        bf::GameObject* cam = bf::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0.0f, 12.0f, -40.0f});
        cam->transform().LookAt(glm::vec3(0.0f, 5.0f, 5.0f));
        cam->AddComponent<bf::Camera>();
        bf::GameObject* ground = bf::GameObject::Create("Ground");
        ground->transform().SetLocalScale({300.0f, 1.0f, 300.0f});
        ground->AddComponent<bf::MeshRenderer>(bf::MeshKind::Plane, glm::vec4(0.55f, 0.75f, 0.45f, 1.0f));
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 10; ++y)
                for (int z = 0; z < 10; ++z) {
                    bf::GameObject* box = bf::GameObject::Create("Box");
                    // x runs from -10.5 to 9.45 and y from 0.5 to 9.68.
                    box->transform().SetPosition({(x - 10) * 1.05f, 0.5f + y * 1.02f, z * 1.05f});
                    // Remainders 0, 1 and 2 give shades 0.7, 0.85 and 1.0, so direct neighbours
                    // along an axis differ in colour.
                    float shade = 0.7f + 0.3f * static_cast<float>((x + y + z) % 3) / 2.0f;
                    box->AddComponent<bf::MeshRenderer>(bf::MeshKind::Box, glm::vec4(0.85f * shade, 0.45f * shade, 0.25f, 1.0f));
                }
        // Drawn here so that one-time work of the first frame stays out of the timed loop.
        engine->Frame();
    }
};

void BM_Render2000Boxes(benchmark::State& state) {
    BoxScene scene;
    double submit = 0.0, gather = 0.0;
    for (auto _ : state) {
        scene.engine->Frame();
        submit += scene.renderer->submitTime();
        gather += scene.renderer->gatherTime();
    }
    state.counters["draw_calls"] = scene.renderer->drawCalls();
    state.counters["instances"] = scene.renderer->instances();
    // submit: everything up to the GPU's work, including llvmpipe's vertex shading on this thread;
    // gather: the engine's own part (instances, lines, particles, UI).
    state.counters["submit_ms"] = submit * 1000.0 / static_cast<double>(state.iterations());
    state.counters["gather_ms"] = gather * 1000.0 / static_cast<double>(state.iterations());
    if (scene.renderer->drawCalls() > 12)
        state.SkipWithError("more than 12 draw calls for the box scene");
}
BENCHMARK(BM_Render2000Boxes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
