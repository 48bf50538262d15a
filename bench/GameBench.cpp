// The game as a whole: the largest level collapsing against raw Bullet stepping the same
// bodies, the cold start to the first playable frame, and the draw calls of a battle frame.
#include "app/AllocationCounter.h"
#include "app/App.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "shooting/PlayerControl.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include "RawBullet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace bf;

namespace {

constexpr float cStep = 0.02f;
constexpr int cCollapseFrames = 150; // three seconds of the castle coming down

std::filesystem::path DataFolderFor(const char* name, bool fresh = true) {
    auto path = std::filesystem::temp_directory_path() / (std::string("bf-bench-") + name + "-" + std::to_string(::getpid()));
    if (fresh)
        std::filesystem::remove_all(path);
    return path;
}

// The drivers the test suite runs with (the machine has no sound card: ALSA would be tried
// and fail first at every start); a driver named in the environment stays.
void UseSuiteDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

app::Options BenchOptions(const char* name, bool offscreen, const std::string& scene, bool freshData = true) {
    UseSuiteDrivers();
    app::Options options;
    options.dataDir = DataFolderFor(name, freshData).string();
    options.contentDir = BF_SOURCE_DIR;
    options.headless = !offscreen;
    options.offscreen = offscreen;
    options.scene = scene;
    return options;
}

bool Playable() {
    MainUI* ui = MainUI::mInstance;
    if (ui == nullptr || ui->mCurrentStageName.empty() || PlayerControl::mInstance == nullptr)
        return false;
    return LoadingUI::mInstance == nullptr || !LoadingUI::mInstance->gameObject().activeInHierarchy();
}

int RunUntilPlayable(Engine& engine) {
    int frames = 0;
    while (!Playable() && frames < 600) {
        engine.Frame();
        ++frames;
    }
    return frames;
}

// ---- 1. the largest level collapsing ----

struct BodyShape {
    bool sphere = false;
    glm::vec3 half{0.5f};
    float radius = 0.5f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float mass = 0.0f; // 0: static
    bool kinematic = false;
};

// Loads the largest level headless and frees every block, as a chain of blasts ends up doing.
std::unique_ptr<app::Session> CollapsingLevel() {
    Log::SetEcho(false);
    auto session = std::make_unique<app::Session>(BenchOptions("collapse", false, "Level_16"));
    SceneManager::LoadSceneNow("Level_16"); // the level alone, without the game's flow around it
    session->engine().SetHeadlessDelta(cStep); // one physics step per frame, like the raw loop
    for (int i = 0; i < 5; ++i)
        session->engine().Frame();
    for (const Ref<HitBox>& block : std::vector<Ref<HitBox>>(ModelContrller::mInstance->mHitbox))
        if (block)
            block->Unlock();
    return session;
}

std::vector<BodyShape> Snapshot() {
    std::vector<BodyShape> found;
    auto collect = [&](Collider& collider) {
        if (collider.isTrigger() || !collider.isActiveAndEnabled())
            return;
        BodyShape shape;
        glm::vec3 scale = collider.transform().lossyScale();
        if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
            shape.half = glm::abs(box->size() * scale) * 0.5f;
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
            shape.sphere = true;
            shape.radius = sphere->radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        } else {
            return;
        }
        shape.position = collider.transform().TransformPoint(collider.center());
        shape.rotation = collider.transform().rotation();
        if (Rigidbody* body = collider.attachedRigidbody()) {
            shape.kinematic = body->isKinematic();
            shape.mass = shape.kinematic ? 0.0f : body->mass();
        }
        found.push_back(shape);
    };
    for (const auto& scene : Engine::Current().scenes())
        for (const auto& object : scene->objects())
            for (Collider* collider : object->GetComponents<Collider>())
                collect(*collider);
    return found;
}

void GameFrameWhileCollapsing(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = CollapsingLevel();
        state.counters["bodies"] = static_cast<double>(Snapshot().size());
        state.ResumeTiming();
        int64_t allocationsBefore = app::AllocationCount();
        for (int i = 0; i < cCollapseFrames; ++i)
            session->engine().Frame();
        state.PauseTiming();
        state.counters["allocs_per_frame"] = static_cast<double>(app::AllocationCount() - allocationsBefore) / cCollapseFrames;
        session.reset();
        state.ResumeTiming();
    }
    state.counters["per_frame"] =
        benchmark::Counter(cCollapseFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Level_16's collapsing bodies as raw Bullet bodies (also left in the build folder, where
// bench_PackagedBullet steps them on Debian's Bullet).
raw::Scene Level16Bodies() {
    raw::Scene scene;
    {
        auto session = CollapsingLevel();
        for (const BodyShape& shape : Snapshot()) {
            raw::Body body;
            body.sphere = shape.sphere;
            body.half = btVector3(shape.half.x, shape.half.y, shape.half.z);
            body.radius = shape.radius;
            body.position = btVector3(shape.position.x, shape.position.y, shape.position.z);
            body.rotation = btQuaternion(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w);
            body.mass = shape.mass;
            body.kinematic = shape.kinematic;
            scene.bodies.push_back(body);
        }
    }
    scene.steps = cCollapseFrames;
    scene.dt = cStep;
    raw::Save(scene, raw::Level16Path(BF_BENCH_DIR));
    return scene;
}

void RawBulletSameBodies(benchmark::State& state) {
    raw::Scene scene = Level16Bodies();
    for (auto _ : state)
        state.counters["height_sum"] = raw::Step(state, scene);
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    state.counters["per_frame"] =
        benchmark::Counter(cCollapseFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- 2. cold start ----

// Each start runs in a fresh child process, so nothing a previous start made in memory (sounds,
// GL state, parsed scene files) is reused: a real cold start every time. The first variant also
// starts from an empty data folder (a first start after installing); the second keeps the data
// folder of the start before it, as every later start of an installed game does.
// One start in a child process: wall and CPU seconds to the first playable frame (-1: never).
std::pair<double, double> StartInChild(bool offscreen, const std::string& dataDir, bool emptyDataFolder) {
    int channel[2];
    if (::pipe(channel) != 0)
        return {-1.0, -1.0};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        Log::SetEcho(false);
        auto cpuNow = [] {
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        };
        if (emptyDataFolder)
            std::filesystem::remove_all(dataDir);
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = cpuNow();
        double times[2] = {-1.0, -1.0};
        {
            app::Options options = BenchOptions("cold", offscreen, "StartUp");
            options.dataDir = dataDir;
            app::Session session(options);
            session.Start();
            RunUntilPlayable(session.engine());
            if (Playable()) {
                times[0] = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                times[1] = cpuNow() - cpuBegin;
            }
        }
        ssize_t written = ::write(channel[1], times, sizeof(times));
        ::_exit(written == sizeof(times) ? 0 : 1);
    }
    ::close(channel[1]);
    double times[2] = {-1.0, -1.0};
    ssize_t got = ::read(channel[0], times, sizeof(times));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != sizeof(times))
        return {-1.0, -1.0};
    return {times[0], times[1]};
}

void ColdStartToFirstPlayableFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    const bool installed = state.range(1) != 0;
    state.SetLabel(std::string(offscreen ? "offscreen" : "headless") + (installed ? ", kept data folder" : ", empty data folder"));
    const std::string dataDir = DataFolderFor(installed ? "cold-kept" : "cold-empty").string();
    if (installed)
        StartInChild(offscreen, dataDir, true); // the first start after installing, untimed
    double cpuTotal = 0.0;
    for (auto _ : state) {
        auto [wall, cpu] = StartInChild(offscreen, dataDir, !installed);
        if (wall < 0.0) {
            state.SkipWithError("the game never became playable");
            break;
        }
        state.SetIterationTime(wall);
        cpuTotal += cpu;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuTotal * 1e3, benchmark::Counter::kAvgIterations);
}

// ---- 3. level start and aiming on the largest level ----

// From the load of the largest level to the end of its second frame (its blocks have started
// and found what they rest on).
void LevelStartLargestLevel(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<app::Session>(BenchOptions("start16", false, "Level_16", false));
        state.ResumeTiming();
        SceneManager::LoadSceneNow("Level_16");
        session->engine().Frame();
        session->engine().Frame();
        state.PauseTiming();
        state.counters["bodies"] = static_cast<double>(PhysicsWorld::Get().bodyCount());
        session.reset();
        state.ResumeTiming();
    }
}

// A battle frame on the largest level, idle (arg 0) or with a finger held and moving over the
// structure (arg 1): the aim ray and the trajectory preview's rays run every frame.
void BattleFrameOnLargestLevel(benchmark::State& state) {
    const bool aiming = state.range(0) != 0;
    state.SetLabel(aiming ? "aiming" : "idle");
    Log::SetEcho(false);
    app::Session session(BenchOptions("aim", false, "StartUp"));
    session.Start();
    RunUntilPlayable(session.engine());
    DataManager::mInstance->AddData("Account.Level", "16", "");
    MainUI::mInstance->LoadBattle();
    for (int i = 0; i < 10; ++i)
        session.engine().Frame();
    RunUntilPlayable(session.engine());
    for (int i = 0; i < 30; ++i) // let the level settle
        session.engine().Frame();
    glm::vec2 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.55f);
    if (aiming) {
        ScriptedInput::Queue(ScriptedEvent::Down(centre));
        session.engine().Frame();
    }
    int frame = 0;
    uint64_t queriesBefore = PhysicsWorld::Get().queryCount();
    for (auto _ : state) {
        if (aiming) // a small circle, so that every frame moves the aim
            ScriptedInput::Queue(ScriptedEvent::Move(centre + 20.0f * glm::vec2(std::cos(0.1f * static_cast<float>(frame)),
                                                                                  std::sin(0.1f * static_cast<float>(frame)))));
        session.engine().Frame();
        ++frame;
    }
    state.counters["blocks"] = ModelContrller::mInstance != nullptr ? ModelContrller::mInstance->mBrickCount : 0;
    state.counters["queries_per_frame"] =
        benchmark::Counter(static_cast<double>(PhysicsWorld::Get().queryCount() - queriesBefore), benchmark::Counter::kAvgIterations);
}

// ---- 4. draw calls of a battle frame ----

void DrawCallsPerBattleFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    app::Session session(BenchOptions("draw", true, "StartUp"));
    session.Start();
    RunUntilPlayable(session.engine());
    if (level != 1) {
        DataManager::mInstance->AddData("Account.Level", std::to_string(level), "");
        MainUI::mInstance->LoadBattle();
        for (int i = 0; i < 10; ++i)
            session.engine().Frame();
        RunUntilPlayable(session.engine());
    }
    for (auto _ : state)
        session.engine().Frame();
    Renderer* renderer = Renderer::Current();
    state.counters["draw_calls"] = renderer->drawCalls();
    state.counters["instances"] = renderer->instances();
    state.counters["blocks"] = ModelContrller::mInstance != nullptr ? ModelContrller::mInstance->mBrickCount : 0;
}

} // namespace

// The cold starts come first: their child processes must not inherit what later runs make.
BENCHMARK(ColdStartToFirstPlayableFrame)->Args({0, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ColdStartToFirstPlayableFrame)->Args({0, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(ColdStartToFirstPlayableFrame)->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LevelStartLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BattleFrameOnLargestLevel)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BattleFrameOnLargestLevel)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BattleFrameOnLargestLevel)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(GameFrameWhileCollapsing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawBulletSameBodies)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawCallsPerBattleFrame)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(20);
