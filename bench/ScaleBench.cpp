// The largest level tiled many times over: how its start and its teardown grow with the
// number of blocks. Each step of 5x in blocks should cost at most about 5x in time.
#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace bf;
namespace fs = std::filesystem;

namespace {

constexpr const char* cLevel = "Level_16";
constexpr float cGapCells = 4.0f;

nlohmann::json* FindBuilder(nlohmann::json& node) {
    if (node.is_object()) {
        if (node.value("type", "") == "StructureBuilder")
            return &node;
        for (auto& [key, value] : node.items())
            if (auto* found = FindBuilder(value))
                return found;
    } else if (node.is_array()) {
        for (auto& value : node)
            if (auto* found = FindBuilder(value))
                return found;
    }
    return nullptr;
}

// The level's parts and platforms repeated `copies` times on a square grid of forts, each copy's
// names suffixed and its place in the release order kept.
void Tile(nlohmann::json& level, int copies) {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    auto widen = [&](const nlohmann::json& item) {
        float x = item["at"][0].get<float>(), z = item["at"][2].get<float>();
        minX = std::min(minX, x), maxX = std::max(maxX, x + item["size"][0].get<float>());
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z + item["size"][2].get<float>());
    };
    for (const auto& part : level["parts"])
        widen(part);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(copies))));
    const float stepX = maxX - minX + cGapCells, stepZ = maxZ - minZ + cGapCells;
    auto parts = nlohmann::json::array(), platforms = nlohmann::json::array(), order = nlohmann::json::array();
    for (int copy = 0; copy < copies; ++copy) {
        const float dx = static_cast<float>(copy % columns) * stepX, dz = static_cast<float>(copy / columns) * stepZ;
        const std::string suffix = copy == 0 ? "" : "_" + std::to_string(copy);
        auto moved = [&](nlohmann::json item) {
            item["at"][0] = item["at"][0].get<float>() + dx;
            item["at"][2] = item["at"][2].get<float>() + dz;
            return item;
        };
        for (auto part : level["parts"]) {
            part = moved(part);
            part["name"] = part["name"].get<std::string>() + suffix;
            parts.push_back(part);
        }
        for (const auto& platform : level.value("platforms", nlohmann::json::array()))
            platforms.push_back(moved(platform));
        for (const auto& name : level.value("order", nlohmann::json::array()))
            order.push_back(name.get<std::string>() + suffix);
    }
    level["parts"] = parts;
    if (!platforms.empty())
        level["platforms"] = platforms;
    if (!order.empty())
        level["order"] = order;
}

// A content folder beside the source's: every scene and setting linked, the level rewritten.
fs::path TiledContent(int copies) {
    const fs::path source(BF_SOURCE_DIR);
    const fs::path folder = fs::temp_directory_path() / ("bf-bench-scale-" + std::to_string(::getpid()) + "-" + std::to_string(copies));
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    fs::create_directory_symlink(source / "config", folder / "config");
    for (const auto& entry : fs::directory_iterator(source / "scenes"))
        if (entry.path().filename() != std::string(cLevel) + ".json")
            fs::create_symlink(entry.path(), folder / "scenes" / entry.path().filename());
    std::ifstream in(source / "scenes" / (std::string(cLevel) + ".json"));
    nlohmann::json scene = nlohmann::json::parse(in);
    Tile((*FindBuilder(scene))["level"], copies);
    std::ofstream(folder / "scenes" / (std::string(cLevel) + ".json")) << scene.dump(1);
    return folder;
}

app::Options ScaleOptions(const fs::path& content) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    app::Options options;
    options.dataDir = (fs::temp_directory_path() / ("bf-bench-scale-data-" + std::to_string(::getpid()))).string();
    options.contentDir = content.string();
    options.headless = true;
    options.scene = cLevel;
    return options;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Arg: copies of the level. Time: the load to the end of the second frame (label "start") or the
// unload of the scene with every block in it (label "teardown").
void TiledLevel(benchmark::State& state, bool teardown) {
    Log::SetEcho(false);
    const fs::path content = TiledContent(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto session = std::make_unique<app::Session>(ScaleOptions(content));
        auto begin = std::chrono::steady_clock::now();
        SceneManager::LoadSceneNow(cLevel);
        session->engine().Frame();
        session->engine().Frame();
        double start = Seconds(begin);
        state.counters["bodies"] = static_cast<double>(PhysicsWorld::Get().bodyCount());
        begin = std::chrono::steady_clock::now();
        SceneManager::UnloadSceneAsync(cLevel);
        session->engine().Frame();
        double unload = Seconds(begin);
        state.SetIterationTime(teardown ? unload : start);
        session.reset();
    }
    fs::remove_all(content);
}

void TiledLevelStart(benchmark::State& state) { TiledLevel(state, false); }
void TiledLevelTeardown(benchmark::State& state) { TiledLevel(state, true); }

} // namespace

BENCHMARK(TiledLevelStart)->Arg(16)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TiledLevelTeardown)->Arg(16)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
